// The session's tick and the process-wide instance.
#include "Code/Session/NetSession.h"

void NetSession::Tick() {}

NetSession& GetNetSession()
{
    static NetSession theSession;
    return theSession;
}
