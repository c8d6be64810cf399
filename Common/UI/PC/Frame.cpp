// The frame's type.
#include "Common/UI/PC/Frame.h"

namespace Ui {

namespace {

const Frame::Type theFrameType;

} // namespace

Frame::Type::Type()
    : RtType("Frame", 3)
{
}

std::unique_ptr<Widget> Frame::Type::Create(Manager* const manager) const { return std::make_unique<Frame>(manager); }

Frame::Frame(Manager* const manager)
    : Compound(manager)
{
}

const RtType& Frame::GetType() const { return theFrameType; }

} // namespace Ui
