// The engine's web context, one for the whole program: its page processes run in the
// sandbox and keep websites' data in Quillmere's own folders.
#pragma once

typedef struct _WebKitWebContext WebKitWebContext;

namespace browser {

WebKitWebContext* NewWebContext();

}  // namespace browser
