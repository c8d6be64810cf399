// The reliable node: sequence numbers, archives, acknowledgements and in-order delivery.
#include "Common/Network/Pc/Node.h"

#include "Common/Network/Pc/ErrorReport.h"
#include "Common/Network/Pc/Listener.h"
#include "Common/Network/Pc/Sender.h"
#include "Common/Network/Pc/WinSockStartup.h"
#include "Common/Network/Pure/PackLayout.h"
#include "Platform/WinSock/WinSock.h"
#include "Technology/Code/Base/Os/Exception.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <string>
#include <utility>

namespace WinSock = Platform::WinSock;

namespace {
// Ports are ignored because a datagram's source port can differ from the port stored with a
// record.
bool SameHost(const NetAddress& a, const NetAddress& b)
{
    return a.GetIpv4() == b.GetIpv4();
}

// The number covers everything up to and including itself, as MessageAcknowledged erases all
// archived packs up to it.
std::unique_ptr<NetMemoryPack> AcknowledgementOf(uint32_t sequence)
{
    auto pack = std::make_unique<NetMemoryPack>();
    pack->WriteUInt8(PackLayout::KIND_ACKNOWLEDGEMENT);
    pack->WriteUInt32(sequence);
    return pack;
}

// The byte at the front of a received datagram; false for an empty one.
bool ReadKind(NetMemoryReader& reader, uint8_t& kind)
{
    return reader.ReadUInt8(kind);
}
} // namespace

Node::Node()
{
    if (!WinSockStartup())
        THROW_EXCEPTION("Node constructor failed");
    // Record 0 gathers every address without a record of its own; it is there before any other.
    myIncoming.push_back(std::make_unique<IncomingPeerRecord>());
}

Node::~Node()
{
    // Both threads are asked to stop before either is waited for, so they wind down together. The
    // socket library is released last because the threads use it until they end.
    if (myListener)
        myListener->RequestStop();
    if (mySender)
        mySender->RequestStop();
    myListener.reset();
    mySender.reset();
    WinSockCleanup();
}

bool Node::Start(uint16_t listenPort, const NetAddress* connectAddress)
{
    // Finds out whether a socket can be opened at all before any record or thread is made.
    const WinSock::Socket probe = WinSock::OpenUdpSocket();
    if (probe == WinSock::INVALID_SOCKET)
        return false;
    WinSock::CloseSocket(probe);
    if (connectAddress != nullptr) {
        // The records must be there before the listener runs, or the peer's first reliable pack
        // would go to record 0 and be discarded.
        AddIncomingRecord(*connectAddress);
        AddOutgoingRecord(*connectAddress);
    }
    myListener = std::make_unique<Listener>(listenPort, myListenAddress);
    myListener->Start();
    // A listener that cannot bind (its port taken) would otherwise leave the start waiting for ever.
    if (!myListener->WaitUntilStarted()) {
        myListener.reset();
        return false;
    }
    NetAddress remote;
    if (connectAddress != nullptr) {
        remote = *connectAddress;
        // The port given by the caller is replaced: a client always addresses the server port and
        // a server the client port.
        remote.SetPort(GetRemotePort());
    }
    // Without a target the sender starts unconnected. Send then drops its packs until
    // ConnectSender succeeds, while SendTo works at once.
    mySender = std::make_unique<Sender>(connectAddress != nullptr ? &remote : nullptr);
    mySender->Start();
    if (!mySender->WaitUntilStarted()) {
        mySender.reset();
        return false;
    }
    return true;
}

std::unique_ptr<NetMemoryPack> Node::MakeOutgoing(const NetMemoryPack& pack, const NetAddress* sequenceAddress)
{
    // An empty pack has no kind byte to read.
    if (pack.GetLength() < 1)
        return nullptr;
    const uint8_t kind = pack.GetData()[0];
    const bool sequenced = sequenceAddress != nullptr && kind > 100;
    // The number adds four bytes behind the kind, so a reliable pack of 10 bytes travels as 14 and
    // is measured as 14.
    const int32_t length = pack.GetLength() + (sequenced ? 4 : 0);
    // The receiver drops a longer datagram, and every reliable pack after it would wait for it.
    if (length > PackLayout::MAX_PACK_BYTES) {
        AppendErrorReport("Network Node: Pack too large to send, kind " + std::to_string(kind) + ", size "
            + std::to_string(length) + "\n");
        return nullptr;
    }
    auto outgoing = std::make_unique<NetMemoryPack>();
    outgoing->WriteUInt8(kind);
    if (sequenced) {
        // Taken only after the size check. A number spent on a refused pack would leave a gap, and
        // the receiver would wait for it for ever.
        const uint32_t sequence = NextSequence(*sequenceAddress);
        outgoing->WriteUInt32(sequence);
        outgoing->Write(pack.GetData() + 1, pack.GetLength() - 1);
        // The archived copy already carries its number, so Resend can repeat it byte for byte.
        auto copy = std::make_unique<NetMemoryPack>();
        copy->Write(outgoing->GetData(), outgoing->GetLength());
        Archive(std::move(copy), *sequenceAddress);
        return outgoing;
    }
    outgoing->Write(pack.GetData() + 1, pack.GetLength() - 1);
    return outgoing;
}

void Node::SendTo(std::unique_ptr<NetMemoryPack> pack, const NetAddress& address)
{
    SendToAddress(std::move(pack), address, true);
}

void Node::Send(std::unique_ptr<NetMemoryPack> pack)
{
    SendToConnected(std::move(pack), true);
}

// Sends the pack as it is, with no number and no archiving. Resend needs this, as a second number
// would make the peer see a new pack.
void Node::DirectSendTo(std::unique_ptr<NetMemoryPack> pack, const NetAddress& address)
{
    SendToAddress(std::move(pack), address, false);
}

void Node::DirectSend(std::unique_ptr<NetMemoryPack> pack)
{
    SendToConnected(std::move(pack), false);
}

void Node::SendToAddress(std::unique_ptr<NetMemoryPack> pack, const NetAddress& address, bool sequenced)
{
    // Checked before MakeOutgoing, which would otherwise use up a number and archive a pack that
    // is never sent.
    if (!pack || !HasSender())
        return;
    auto outgoing = MakeOutgoing(*pack, sequenced ? &address : nullptr);
    if (!outgoing)
        return;
    NetAddress target = address;
    target.SetPort(GetRemotePort());
    Queue(std::move(outgoing), &target);
}

void Node::SendToConnected(std::unique_ptr<NetMemoryPack> pack, bool sequenced)
{
    NetAddress connected;
    // As in SendToAddress, everything that can stop the send is checked before a number is spent.
    // The address found here picks the record; the queued pack carries no target and follows the
    // sender's connection.
    if (!pack || !HasSender() || !GetConnectedAddress(connected))
        return;
    auto outgoing = MakeOutgoing(*pack, sequenced ? &connected : nullptr);
    if (outgoing)
        Queue(std::move(outgoing), nullptr);
}

void Node::Archive(std::unique_ptr<NetMemoryPack> pack, const NetAddress& address)
{
    NetMemoryReader reader(pack->GetData(), pack->GetLength());
    PackLayout::Header header;
    OutgoingPeerRecord* record = FindOutgoing(address);
    if (!PackLayout::ReadHeader(reader, header) || record == nullptr)
        return;
    // The pack is still sent but can no longer be repeated if it is lost. The flag stays set on
    // the record, and the client's and server's Update treat such a peer as gone.
    if (record->myArchive.size() >= MAX_ARCHIVED_PACKS) {
        record->myOverflowed = true;
        return;
    }
    // The map is ordered by number, so its first entry is the oldest pack not yet acknowledged.
    record->myArchive.try_emplace(header.mySequence, std::move(pack));
}

NetAddress Node::LocalAddress()
{
    return NetAddress(WinSock::HostToNetwork32(0x7F000001u), 0);
}

void Node::ReceiveLocal(std::unique_ptr<NetMemoryPack> pack)
{
    if (!pack || pack->GetLength() < 1)
        return;
    const uint8_t* const bytes = pack->GetData();
    auto message = std::make_unique<IncomingMessage>();
    message->mySource = LocalAddress();
    message->myBytes.push_back(bytes[0]);
    // The paired node delivers in order and loses nothing: its packs need no numbering.
    message->mySequenced = PackLayout::IsReliableKind(bytes[0]);
    // Four zero bytes fill the place of the sequence number, so that Dispatch can step over them
    // as it does for a datagram from the network.
    if (message->mySequenced)
        message->myBytes.insert(message->myBytes.end(), 4, 0);
    message->myBytes.insert(message->myBytes.end(), bytes + 1, bytes + pack->GetLength());
    // Skips the arrivals and goes straight to delivery, to be handled at this node's next
    // ProcessIncoming. There is no lock, so paired nodes must run on the same thread.
    myDelivery.push_back(std::move(message));
}

void Node::AnswerLocalDelivery()
{
    Node* const peer = GetLocalPeer();
    // The acknowledgement goes into the peer's queue, not this one, so the erase is not disturbed.
    // Acknowledgements received from the peer are removed here, because Dispatch has no handler
    // for them.
    std::erase_if(myDelivery, [&](const std::unique_ptr<IncomingMessage>& message) {
        const uint8_t kind = message->myBytes.empty() ? 0 : message->myBytes[0];
        if (PackLayout::IsReliableKind(kind) && peer != nullptr)
            peer->ReceiveLocal(AcknowledgementOf(0));
        return kind == PackLayout::KIND_ACKNOWLEDGEMENT;
    });
}

void Node::ProcessIncoming()
{
    AnswerLocalDelivery();
    std::deque<std::unique_ptr<IncomingMessage>> arrived;
    // Limits the work of one frame; what is left waits in the listener's queue for the next call.
    TakeDatagrams(arrived, MAX_DATAGRAMS_PER_FRAME);
    for (auto& message : arrived) {
        IncomingPeerRecord* record = FindIncoming(message->mySource);
        // Any datagram from a registered peer counts as a sign of life, even a duplicate or an
        // unreadable one. Unknown senders share record 0.
        if (record != nullptr)
            record->myLastHeard = Now();
        else
            record = myIncoming[0].get();
        record->myArrivals.push_back(std::move(message));
    }
    // Handlers may add or remove records: step over the vector by index.
    for (size_t i = 0; i < myIncoming.size(); ++i)
        ReliabilityStep(*myIncoming[i], i > 0);
    std::deque<std::unique_ptr<IncomingMessage>> delivery;
    // Handlers can add to myDelivery through a paired node. After the swap such packs wait for the
    // next frame and cannot upset the loop over this one.
    delivery.swap(myDelivery);
    for (auto& message : delivery)
        Dispatch(*message);
}

void Node::ReliabilityStep(IncomingPeerRecord& record, bool registered)
{
    while (!record.myArrivals.empty()) {
        // Held packs are moved out before each arrival is examined. If 5 has just been delivered
        // and 6 is held, 6 goes out here and 7 becomes the expected number before the next arrival
        // is compared.
        while (!record.myPremature.empty() && record.myPremature.begin()->first == record.myExpected) {
            myDelivery.push_back(std::move(record.myPremature.begin()->second));
            record.myPremature.erase(record.myPremature.begin());
            ++record.myExpected;
        }
        std::unique_ptr<IncomingMessage> message = std::move(record.myArrivals.front());
        record.myArrivals.pop_front();
        NetMemoryReader reader(message->myBytes.data(), static_cast<int32_t>(message->myBytes.size()));
        uint8_t kind = 0;
        uint32_t sequence = 0;
        if (!ReadKind(reader, kind))
            continue;
        // Unreliable packs are delivered in order of arrival, without waiting for missing numbers.
        // Acknowledgements are used up here and do not reach the handlers.
        if (kind < PackLayout::FIRST_RELIABLE_KIND) {
            message->mySequenced = false;
            if (kind != PackLayout::KIND_ACKNOWLEDGEMENT)
                myDelivery.push_back(std::move(message));
            else if (reader.ReadUInt32(sequence))
                MessageAcknowledged(sequence, message->mySource);
            continue;
        }
        // Record 0 mixes many senders and so has no number series to check against; a reliable
        // pack that lands there is discarded without an acknowledgement.
        if (!registered || !reader.ReadUInt32(sequence))
            continue;
        message->mySequenced = true;
        if (sequence == record.myExpected) {
            myDelivery.push_back(std::move(message));
            ++record.myExpected;
            Acknowledge(sequence, record.myAddress);
            continue;
        }
        // Repeats the last number received in order, for a gap and for a duplicate alike. With 5
        // expected, an early 7 is answered with 4 and held, while a late 3 is answered with 4 and
        // dropped. The third such answer makes the sender repeat 5.
        Acknowledge(record.myExpected - 1, record.myAddress);
        // The first test keeps the unsigned subtraction from wrapping on old numbers. The window
        // limits how many packs can be held, and a second copy of a held one is ignored.
        if (sequence > record.myExpected && sequence - record.myExpected <= PREMATURE_WINDOW)
            record.myPremature.try_emplace(sequence, std::move(message));
    }
}

// A connected node answers over its connection, an unconnected one needs the address of the
// record.
void Node::Acknowledge(uint32_t sequence, const NetAddress& address)
{
    NetAddress connected;
    if (GetConnectedAddress(connected))
        Send(AcknowledgementOf(sequence));
    else
        SendTo(AcknowledgementOf(sequence), address);
}

void Node::Dispatch(IncomingMessage& message)
{
    // Replaces the source port with the one the peer listens on, so handlers can store the address
    // and reply to it.
    message.mySource.SetPort(GetRemotePort());
    const int32_t size = static_cast<int32_t>(message.myBytes.size());
    NetMemoryReader reader(message.myBytes.data(), size);
    bool first = true;
    uint8_t kind = 0;
    while (ReadKind(reader, kind)) {
        const bool reliable = PackLayout::IsReliableKind(kind);
        // The number sits only behind the first kind byte; later items in the datagram have their
        // body directly after the kind.
        if (first && reliable && !reader.Advance(4))
            return;
        // Only a pack's first item went through the sequence numbers: a reliable item behind an
        // unreliable first one would reach the game unnumbered, as often as it is sent.
        if (reliable && !message.mySequenced)
            return;
        first = false;
        // The handlers share one reader, so each must leave it at the next item's kind byte. The
        // common kinds are tried first, so a derived node does not see them.
        if (HandleCommonMessage(kind, reader, message.mySource) || HandleMessage(kind, reader, message.mySource))
            continue;
        // Nothing after an item of unknown length can be read as items.
        ReportUnrecognised(kind, size);
        return;
    }
}

void Node::ReportUnrecognised(const uint8_t kind, const int32_t size)
{
    // Reports are counted per whole second of the node's clock: 12.3 and 12.9 share a count and
    // 13.0 starts a new one. This keeps a stream of bad packs from swelling the log file; those
    // over the limit are only counted.
    const double second = std::floor(Now());
    if (second != myReportSecond) {
        myReportSecond = second;
        myReportsThisSecond = 0;
    }
    if (++myReportsThisSecond > MAX_REPORTS_PER_SECOND) {
        ++mySuppressedReports;
        return;
    }
    AppendErrorReport(std::string("Network Node: Unrecognised message header = ") + static_cast<char>(kind)
        + "\nMessage was of size " + std::to_string(size) + "\n");
}

bool Node::MessageAcknowledged(uint32_t sequence, const NetAddress& address)
{
    int stage = 0;
    OutgoingPeerRecord* record = nullptr;
    try {
        // The stage records how far the work got, for the report written when an exception is
        // caught.
        stage = 1;
        record = FindOutgoing(address);
        if (record == nullptr) {
            std::fprintf(stderr, "Cannot find data records for specified address\n");
            return true;
        }
        stage = 2;
        if (record->myArchive.empty())
            return true;
        const uint32_t lowest = record->myArchive.begin()->first;
        // With 5, 6 and 7 archived, 3 is an old answer and is ignored, 4 says that 5 is still
        // missing, and 6 clears 5 and 6. Archived numbers start at 1, so the subtraction does not
        // wrap there.
        if (sequence < lowest - 1)
            return true;
        stage = 4;
        if (sequence == lowest - 1) {
            // One or two repeats may only mean that packs arrived out of order, so the third
            // triggers the resend. The count then starts again, and three more are needed for
            // another.
            if (++record->myDuplicateAcknowledgements > 2) {
                record->myDuplicateAcknowledgements = 0;
                Resend(*record->myArchive.begin()->second, address);
            }
            return true;
        }
        stage = 5;
        record->myDuplicateAcknowledgements = 0;
        // One number clears everything up to it, so a lost acknowledgement is made good by the
        // next one.
        record->myArchive.erase(record->myArchive.begin(), record->myArchive.upper_bound(sequence));
    } catch (const std::exception&) {
        AppendErrorReport("Network Node: Message acknowledge screwed up!\nReached stage " + std::to_string(stage)
            + "\nSeq num = " + std::to_string(sequence) + "\n");
        AppendErrorReport("Address = " + std::to_string(WinSock::NetworkToHost32(address.GetIpv4()))
            + "\nBuffer = " + std::to_string(record != nullptr ? 1 : 0) + "\nNum of records = "
            + std::to_string(record != nullptr ? record->myArchive.size() : 0) + "\n");
    }
    return true;
}

void Node::Resend(const NetMemoryPack& archived, const NetAddress& address)
{
    // A copy is sent because the archive must keep its own until the peer acknowledges it.
    auto copy = std::make_unique<NetMemoryPack>();
    copy->Write(archived.GetData(), archived.GetLength());
    NetAddress connected;
    if (GetConnectedAddress(connected))
        DirectSend(std::move(copy));
    else
        DirectSendTo(std::move(copy), address);
}

void Node::AddIncomingRecord(const NetAddress& address)
{
    auto record = std::make_unique<IncomingPeerRecord>();
    record->myAddress = address;
    // Added at the end, so an earlier record for the same host would still be the one found.
    // Callers that want a fresh start remove the old one first.
    myIncoming.push_back(std::move(record));
}

void Node::AddOutgoingRecord(const NetAddress& address)
{
    auto record = std::make_unique<OutgoingPeerRecord>();
    record->myAddress = address;
    myOutgoing.push_back(std::move(record));
}

void Node::RemoveRecords(const NetAddress& address)
{
    std::erase_if(myOutgoing, [&](const auto& record) { return SameHost(record->myAddress, address); });
    // Runs from the back, so an erase moves only entries already visited, and stops before index 0
    // because record 0 must always exist. Pointers to the removed records are invalid afterwards.
    for (size_t i = myIncoming.size(); i-- > 1;)
        if (SameHost(myIncoming[i]->myAddress, address))
            myIncoming.erase(myIncoming.begin() + static_cast<std::ptrdiff_t>(i));
}

uint32_t Node::NextSequence(const NetAddress& address)
{
    OutgoingPeerRecord* record = FindOutgoing(address);
    // The first pack to a new record gets its starting value plus one. Without a record the result
    // is 0, and Archive then keeps no copy either.
    return record != nullptr ? ++record->myLastSequence : 0;
}

bool Node::GetLastHeard(const NetAddress& address, double& time) const
{
    const IncomingPeerRecord* record = FindIncoming(address);
    // Leaves the time untouched, so callers set it to 0.0 beforehand and can go without checking
    // the result.
    if (record == nullptr)
        return false;
    time = record->myLastHeard;
    return true;
}

void Node::ResetLastHeard()
{
    // Starts at 1 because record 0 stands for no single peer.
    for (size_t i = 1; i < myIncoming.size(); ++i)
        myIncoming[i]->myLastHeard = Now();
}

void Node::MarkHeard(const NetAddress& address)
{
    if (IncomingPeerRecord* record = FindIncoming(address))
        record->myLastHeard = Now();
}

bool Node::ArchiveOverflowed(const NetAddress& address)
{
    const OutgoingPeerRecord* record = FindOutgoing(address);
    // An address without a record has not overflowed, so a peer is not dropped for want of one.
    return record != nullptr && record->myOverflowed;
}

int32_t Node::CountUnacknowledged(const NetAddress& address)
{
    const OutgoingPeerRecord* record = FindOutgoing(address);
    return record != nullptr ? static_cast<int32_t>(record->myArchive.size()) : 0;
}

bool Node::WaitForIncoming(uint32_t timeoutMs)
{
    // Returns false at once, without waiting, when no listener is running.
    return myListener && myListener->WaitForIncoming(timeoutMs);
}

bool Node::HandleCommonMessage(uint8_t kind, NetMemoryReader& reader, const NetAddress& address)
{
    if (kind != PackLayout::KIND_ERROR_TEXT)
        return false;
    std::string text;
    reader.ReadString(text);
    // The peer's text goes out as an argument, never as a format.
    std::fprintf(stderr, "%s: Error: %s\n", address.GetText().c_str(), text.c_str());
    // True even when the text could not be read, as the kind itself is known.
    return true;
}

bool Node::HasSender() const
{
    return mySender != nullptr;
}

bool Node::GetConnectedAddress(NetAddress& address) const
{
    // False before the sender exists, so callers treat a node that has not started as unconnected.
    return mySender != nullptr && mySender->GetConnectedAddress(address);
}

bool Node::ConnectSender(const NetAddress& address)
{
    // Changes the target of a running sender, so a client that started without a server can join
    // one later.
    return mySender != nullptr && mySender->Connect(address);
}

void Node::Queue(std::unique_ptr<NetMemoryPack> pack, const NetAddress* target)
{
    // The sender is used unchecked here; both callers test HasSender first.
    if (target != nullptr)
        mySender->QueueTo(std::move(pack), *target);
    else
        mySender->QueueToConnected(std::move(pack));
}

void Node::TakeDatagrams(std::deque<std::unique_ptr<IncomingMessage>>& into, const size_t most)
{
    if (myListener)
        myListener->TakeIncoming(into, most);
}

void Node::SendKindTo(uint8_t kind, const NetAddress& address)
{
    auto pack = std::make_unique<NetMemoryPack>();
    pack->WriteUInt8(kind);
    // Goes through the virtual SendTo, so a paired node's packs take the local way here too.
    SendTo(std::move(pack), address);
}

Sender* Node::GetSender() const
{
    return mySender.get();
}

double Node::Now() const
{
    return myClock.Elapsed();
}

OutgoingPeerRecord* Node::FindOutgoing(const NetAddress& address)
{
    // Returns the first match. The pointer holds only until the record is removed.
    for (const auto& record : myOutgoing)
        if (SameHost(record->myAddress, address))
            return record.get();
    return nullptr;
}

IncomingPeerRecord* Node::FindIncoming(const NetAddress& address)
{
    // Record 0 is left out, so a null result means the peer is not registered; ProcessIncoming
    // then picks record 0 itself.
    for (size_t i = 1; i < myIncoming.size(); ++i)
        if (SameHost(myIncoming[i]->myAddress, address))
            return myIncoming[i].get();
    return nullptr;
}

const IncomingPeerRecord* Node::FindIncoming(const NetAddress& address) const
{
    // The cast only reuses the search above, which changes nothing in the node.
    return const_cast<Node*>(this)->FindIncoming(address);
}
