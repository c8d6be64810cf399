// The test process in a network namespace of its own for the test's life: its loopback and one
// cable whose far end nobody listens on, so that the game's ports clash with no other test's and
// its broadcasts reach this process's own sockets and nothing beyond.
#pragma once
#include <fcntl.h>
#include <sched.h>
#include <string>
#include <unistd.h>

namespace ProgramRun {

class PrivateNetwork {
public:
    PrivateNetwork()
    {
        if (::geteuid() != 0)
            return;
        myOwn = ::open("/proc/self/ns/net", O_RDONLY | O_CLOEXEC);
        if (myOwn < 0 || ::unshare(CLONE_NEWNET) != 0)
            return;
        myInside = true;
        // A broadcast to every host needs a route out; the machine's copy comes back to this one.
        myReady = Run("ip link set lo up") && Run("ip link add svn0 type veth peer name svn1") &&
                  Run("ip addr add 10.231.8.1/24 dev svn0") && Run("ip link set svn0 up") &&
                  Run("ip link set svn1 up") && Run("ip route add default dev svn0");
    }
    ~PrivateNetwork()
    {
        // The namespace and its cable go with the last socket in it.
        if (myInside)
            ::setns(myOwn, CLONE_NEWNET);
        if (myOwn >= 0)
            ::close(myOwn);
    }
    PrivateNetwork(const PrivateNetwork&) = delete;
    PrivateNetwork& operator=(const PrivateNetwork&) = delete;

    bool IsReady() const { return myReady; }

private:
    static bool Run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

    int myOwn = -1;
    bool myInside = false;
    bool myReady = false;
};

} // namespace ProgramRun
