// UI messages: a type, the sender's liveness handle and three argument cells, counted in their
// last field and held through MsgRef.
#pragma once
#include "Common/UI/PC/ObjHandle.h"
#include "Technology/Code/Base/Memory/RefPtr.h"

#include <cstdint>

namespace Ui {

// The message vocabulary. 24 to 33 belong to the screens; the library never answers them.
enum MsgType : int32_t {
    Press1 = 1,
    Release1 = 2,
    Press2 = 3,
    Release2 = 4,
    PointerEnter = 5,
    PointerLeave = 6,
    DragStart = 7,
    DragMove = 8,
    DragEnd = 9,
    Drag2Start = 10,
    Drag2Move = 11,
    Drag2End = 12,
    PointerMove = 13,
    FocusGained = 14,
    FocusLost = 15,
    FocusSomething = 16,
    NavigateLeft = 17,
    NavigateRight = 18,
    NavigateUp = 19,
    NavigateDown = 20,
    Char = 21,
    KeyDown = 22,
    ActivateLink = 23,
    InitialFocus = 24,
    SecondStep = 25,
    FillRows = 33,
};

// One argument cell: read as a signed integer, a float or a flag (its lowest byte), as the
// message type prescribes.
union MsgArg {
    int32_t myInt;
    float myFloat;

    static MsgArg OfInt(const int32_t value)
    {
        MsgArg arg;
        arg.myInt = value;
        return arg;
    }
    static MsgArg OfFloat(const float value)
    {
        MsgArg arg;
        arg.myFloat = value;
        return arg;
    }
    bool AsFlag() const { return (myInt & 0xFF) != 0; }
};

// Built on the heap and wrapped in a MsgRef at once: the message lives exactly as long as the
// references taken on it. Main thread only.
class Msg {
public:
    // sender may be null; the message holds a count on its handle until it is destroyed.
    Msg(int32_t type, Obj* sender, MsgArg first = MsgArg::OfInt(0), MsgArg second = MsgArg::OfInt(0),
        MsgArg third = MsgArg::OfInt(0));
    virtual ~Msg();
    Msg(const Msg&) = delete;
    Msg& operator=(const Msg&) = delete;

    int32_t GetType() const { return myType; }
    // The sender while it lives; null without a sender or once it has died.
    Obj* GetSender() const;
    MsgArg GetArg1() const { return myArgs[0]; }
    MsgArg GetArg2() const { return myArgs[1]; }
    MsgArg GetArg3() const { return myArgs[2]; }

    void Retain() { ++myRefCount; }
    // Deletes the message when the count reaches 0.
    void Release();
    int32_t GetRefCount() const { return myRefCount; }

    // The counting pair MsgRef uses.
    void AddRef() { Retain(); }
    int32_t DropRef() { return --myRefCount; }

private:
    int32_t myType;
    ObjHandleRef mySender;
    MsgArg myArgs[3];
    int32_t myRefCount = 0;
};

// One reference on a message; copying adds one, destruction drops one.
using MsgRef = Vandrel::RefPtr<Msg>;

// A new message of type from sender (or none) with integer arguments, already referenced.
MsgRef MakeMsg(int32_t type, Obj* sender = nullptr, int32_t first = 0, int32_t second = 0, int32_t third = 0);

} // namespace Ui
