// The base of the client and server nodes: reliable packs over the sender and listener threads.
#pragma once
#include "Common/Network/Pc/NetAddress.h"
#include "Common/Network/Pc/NetMessages.h"
#include "Common/Network/Pc/NodeRecords.h"
#include "Common/Network/Pure/NetMemoryReader.h"
#include "Technology/Code/Base/Os/Timer.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class Listener;
class Sender;

// Main thread only. Every send takes the pack it is given; what goes out is a new pack.
class Node {
public:
    // A reliable pack can be this far ahead of the one expected; one further ahead is dropped.
    static constexpr uint32_t PREMATURE_WINDOW = 256;
    // Unacknowledged packs kept per peer: more than a minute of a round's reliable messages at
    // 60 frames a second. A peer that leaves this many unacknowledged has stopped listening and
    // is dropped as a silent one is (ArchiveOverflowed).
    static constexpr size_t MAX_ARCHIVED_PACKS = 4096;
    // Datagrams one ProcessIncoming takes from the listener: a flood costs a frame this much
    // work at most, and the rest waits in the listener's bounded queue.
    static constexpr size_t MAX_DATAGRAMS_PER_FRAME = 512;
    // Reports of items no handler takes, per second of the node's clock; the rest are counted.
    static constexpr int32_t MAX_REPORTS_PER_SECOND = 5;

    // Throws Exception "Node constructor failed" when WinSock cannot start.
    Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    virtual ~Node();

    // The one local address (network order) the listener takes datagrams for; 0, the default,
    // takes them for every address of the machine. Before Start.
    void SetListenAddress(uint32_t ipv4) { myListenAddress = ipv4; }
    // Starts the listener on the port (host order) and the sender, connected to the address
    // when one is given; false when a socket cannot be made or a thread cannot set its socket up.
    virtual bool Start(uint16_t listenPort, const NetAddress* connectAddress);
    // Reliable kinds get the peer's next sequence number and are archived until acknowledged.
    virtual void SendTo(std::unique_ptr<NetMemoryPack> pack, const NetAddress& address);
    // The same to the connected address; nothing without one.
    virtual void Send(std::unique_ptr<NetMemoryPack> pack);
    // The pack's bytes as they are.
    virtual void DirectSendTo(std::unique_ptr<NetMemoryPack> pack, const NetAddress& address);
    virtual void DirectSend(std::unique_ptr<NetMemoryPack> pack);
    // One received item, its reader just after the kind (and sequence number); true when taken.
    virtual bool HandleMessage(uint8_t kind, NetMemoryReader& reader, const NetAddress& address) = 0;
    // The port of the other role, host order: every pack goes there.
    virtual uint16_t GetRemotePort() const = 0;
    // The node of this process paired with this one, whose packs skip the network; none unpaired.
    virtual Node* GetLocalPeer() const = 0;
    // A pack from the paired node, taken: delivered at the next ProcessIncoming as if it had come
    // from 127.0.0.1, a reliable one answered with the acknowledgement 0.
    virtual void ReceiveLocal(std::unique_ptr<NetMemoryPack> pack);
    // 127.0.0.1, port 0: where a paired node's packs come from.
    static NetAddress LocalAddress();

    // Once per frame: takes what arrived, runs the reliability step and hands on every item.
    void ProcessIncoming();
    // The acknowledgement step; always true.
    bool MessageAcknowledged(uint32_t sequence, const NetAddress& address);
    void AddIncomingRecord(const NetAddress& address);
    void AddOutgoingRecord(const NetAddress& address);
    // Every record of the address's IPv4 number, with its packs (the shared record 0 stays).
    void RemoveRecords(const NetAddress& address);
    // The address's next outgoing sequence number (the first is 1); 0 without a record.
    uint32_t NextSequence(const NetAddress& address);
    bool GetLastHeard(const NetAddress& address, double& time) const;
    void ResetLastHeard();
    // The address's record counts as heard now.
    void MarkHeard(const NetAddress& address);
    // Whether a reliable pack to the address found its archive full.
    bool ArchiveOverflowed(const NetAddress& address);
    // Reports of unrecognised items left out by the per-second bound.
    int64_t GetSuppressedReports() const { return mySuppressedReports; }
    // Reliable packs sent to the address and not yet acknowledged.
    int32_t CountUnacknowledged(const NetAddress& address);
    // Waits at most timeoutMs for a datagram to reach the listener; false without one.
    bool WaitForIncoming(uint32_t timeoutMs);
    // Kind 11, an error text from the peer, for every node.
    bool HandleCommonMessage(uint8_t kind, NetMemoryReader& reader, const NetAddress& address);

protected:
    // The transport under the node; tests put a recording one in its place.
    virtual bool HasSender() const;
    virtual bool GetConnectedAddress(NetAddress& address) const;
    // Connects the sender to the address (see Sender::Connect); false without a sender.
    virtual bool ConnectSender(const NetAddress& address);
    // Hands the pack to the sender: to the target, or to the connected address without one.
    virtual void Queue(std::unique_ptr<NetMemoryPack> pack, const NetAddress* target);
    // At most most datagrams, in arrival order.
    virtual void TakeDatagrams(std::deque<std::unique_ptr<IncomingMessage>>& into, size_t most);
    Sender* GetSender() const;
    // A pack of the kind alone, through SendTo.
    void SendKindTo(uint8_t kind, const NetAddress& address);
    // Seconds since the node was made.
    virtual double Now() const;

private:
    OutgoingPeerRecord* FindOutgoing(const NetAddress& address);
    IncomingPeerRecord* FindIncoming(const NetAddress& address);
    const IncomingPeerRecord* FindIncoming(const NetAddress& address) const;
    void Archive(std::unique_ptr<NetMemoryPack> pack, const NetAddress& address);
    // A reliable kind sequenced gets its sequence number and archive copy.
    void SendToAddress(std::unique_ptr<NetMemoryPack> pack, const NetAddress& address, bool sequenced);
    void SendToConnected(std::unique_ptr<NetMemoryPack> pack, bool sequenced);
    // Copies the pack, its sequence number inserted for a reliable kind; none when it is empty,
    // or too long for a datagram (reported).
    std::unique_ptr<NetMemoryPack> MakeOutgoing(const NetMemoryPack& pack, const NetAddress* sequenceAddress);
    // Answers the paired node's reliable packs with the acknowledgement 0 and drops its acknowledgements.
    void AnswerLocalDelivery();
    void ReliabilityStep(IncomingPeerRecord& record, bool registered);
    void Acknowledge(uint32_t sequence, const NetAddress& address);
    void Dispatch(IncomingMessage& message);
    void Resend(const NetMemoryPack& archived, const NetAddress& address);
    void ReportUnrecognised(uint8_t kind, int32_t size);

    std::unique_ptr<Sender> mySender;
    std::unique_ptr<Listener> myListener;
    std::vector<std::unique_ptr<OutgoingPeerRecord>> myOutgoing;
    std::vector<std::unique_ptr<IncomingPeerRecord>> myIncoming;
    std::deque<std::unique_ptr<IncomingMessage>> myDelivery;
    Timer myClock;
    uint32_t myListenAddress = 0;
    double myReportSecond = -1.0;
    int32_t myReportsThisSecond = 0;
    int64_t mySuppressedReports = 0;
};
