// One running copy per user: an exclusive lock on a file named after the product.
#pragma once
#include <string>

namespace Platform::Win32 {

// The folder of the lock files: the one set here, else $SORVANTO_LOCK_DIR, else
// $XDG_RUNTIME_DIR (the user's own), else /tmp (where the file name carries the user's id).
void SetSingleInstanceFolder(const std::string& folder);
std::string GetSingleInstanceFile(const std::string& name);

// Takes the lock of name for the rest of the process (the file stays open, never closed).
// False only when another process holds it; a lock file that cannot be opened lets this copy
// run (true). Asking again in the process that holds it answers true.
bool ClaimSingleInstance(const std::string& name);

// The copy that holds the lock listens beside it for the others' requests to raise its window.
// RequestRaise, from a copy that did not get the lock: false when the holder cannot be told.
bool RequestRaise(const std::string& name);
// The holder, on its main thread: true once for any number of requests since the last call.
bool TakeRaiseRequest(const std::string& name);

} // namespace Platform::Win32
