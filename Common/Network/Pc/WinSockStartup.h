// The counted start and end of WinSock for the nodes that use it.
#pragma once

// The first start starts WinSock; false when it cannot.
bool WinSockStartup();
// The last end ends WinSock; false when that fails.
bool WinSockCleanup();
