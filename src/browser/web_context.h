// The engine's web context, one for the whole program: its page processes run in the
// sandbox, keep websites' data in Quillmere's own folders, and are ended past a memory limit.
#pragma once

typedef struct _WebKitWebContext WebKitWebContext;

namespace browser {

// Makes the context. Where Quillmere's folders for websites' data cannot be made, or the
// user's own folders could not be used, websites' data is kept in memory only, and the
// program says so once on its standard error.
WebKitWebContext* NewWebContext();

}  // namespace browser
