// UI messages and their counting.
#include "Common/UI/PC/Msg.h"

#include "Common/UI/PC/Obj.h"

namespace Ui {

// Builds counted UI messages that refer to their sender through its handle, so a queued message
// outliving its sender yields null, not a dangling pointer.
Msg::Msg(const int32_t type, Obj* const sender, const MsgArg first, const MsgArg second, const MsgArg third)
    : myType(type)
    , mySender(sender ? sender->GetHandle() : nullptr)
    , myArgs { first, second, third }
{
}

Msg::~Msg() = default;

Obj* Msg::GetSender() const { return mySender ? mySender->GetObject() : nullptr; }

void Msg::Release()
{
    if (--myRefCount == 0)
        delete this;
}

MsgRef MakeMsg(const int32_t type, Obj* const sender, const int32_t first, const int32_t second, const int32_t third)
{
    // A new message starts at count 0; the MsgRef takes the first reference.
    return MsgRef(new Msg(type, sender, MsgArg::OfInt(first), MsgArg::OfInt(second), MsgArg::OfInt(third)));
}

} // namespace Ui
