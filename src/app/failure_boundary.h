// The one place where a failure that no handler caught is reported: a modal box titled
// "Quillmere" with the failure's message. The program then goes on.
#pragma once

namespace app {

// Call from inside a catch block; also installed as glibmm's exception handler.
void ReportFailure();

}  // namespace app
