// The framed page: a compound with its own type, on which styles, backgrounds, the selection
// highlight and scrolling build.
#pragma once
#include "Common/UI/PC/Compound.h"

namespace Ui {

class Frame : public Compound {
public:
    class Type : public RtType {
    public:
        Type();
        std::unique_ptr<Widget> Create(Manager* manager) const override;
    };

    explicit Frame(Manager* manager);

    const RtType& GetType() const override;
};

} // namespace Ui
