// The text pages' URI scheme on the engine: every request for a text page is answered with
// the markup its URI carries. Registered so that a text page has an opaque origin, can
// reach no local file, and cannot be shown by a page of any other scheme.
#pragma once

typedef struct _WebKitWebContext WebKitWebContext;

namespace browser {

// Once per web context, before its first view loads anything.
void RegisterTextPages(WebKitWebContext* context);

}  // namespace browser
