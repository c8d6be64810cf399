// Long random sequences of tree operations (adding, moving, deleting, selecting, navigating,
// focusing, clearing), with every compound's lists, cookies, names and selection checked after
// each step; the sanitizers watch every access to widgets that died on the way.
#include "Common/UI/PC/Compound.h"

#include "tests/Common/UI/PC/UiFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A small generator of our own, so that a failing sequence repeats exactly.
class Steps {
public:
    explicit Steps(uint32_t seed) : myState(seed) { }
    // Gives a number from 0 to n - 1; n must not be 0, as it is the divisor. The state wraps
    // modulo 2^32, and the shift drops the low bits, which repeat after very short cycles in such
    // a generator. From seed 1 the first state is 1015568748, shifted 3967065, so Below(10) would
    // give 5.
    uint32_t Below(uint32_t n)
    {
        myState = myState * 1664525u + 1013904223u;
        return (myState >> 8) % n;
    }

private:
    uint32_t myState;
};

class CompoundOperationsTest : public UiTest::UiFixture {
protected:
    // The live widgets made so far, the root first.
    std::vector<Ui::Widget*> Alive()
    {
        // A handle answers null once its object is deleted, so widgets that die with their parent
        // need no tracking here. The cast holds because myMade gets handles of widgets and nothing
        // else.
        std::vector<Ui::Widget*> alive;
        for (const Ui::ObjHandleRef& handle : myMade) {
            if (Ui::Obj* const object = handle->GetObject())
                alive.push_back(static_cast<Ui::Widget*>(object));
        }
        return alive;
    }
    // Step divides by the size of this list, so it must not be empty; the root is a compound and
    // Step never deletes it.
    std::vector<Ui::Compound*> Compounds()
    {
        std::vector<Ui::Compound*> compounds;
        for (Ui::Widget* const widget : Alive()) {
            if (auto* const compound = dynamic_cast<Ui::Compound*>(widget))
                compounds.push_back(compound);
        }
        return compounds;
    }
    // Both lists must hold the same children, and a child's cookies must be its places in them. A
    // child listed twice in the depth list would fail, having one cookie for two places. Depth
    // runs from large z to small, order upwards as unsigned.
    void Check(const Ui::Compound& compound)
    {
        const std::vector<Ui::Widget*>& depth = compound.GetDepthList();
        const std::vector<Ui::Widget*>& order = compound.GetOrderList();
        ASSERT_EQ(depth.size(), order.size());
        for (size_t i = 0; i < depth.size(); ++i) {
            ASSERT_EQ(depth[i]->GetParent(), &compound);
            ASSERT_EQ(depth[i]->GetDepthCookie(), int32_t(i));
            ASSERT_EQ(order[i]->GetOrderCookie(), int32_t(i));
            ASSERT_EQ(compound.FindChild(depth[i]->GetName()), depth[i]);
            ASSERT_EQ(std::count(order.begin(), order.end(), depth[i]), 1);
            if (i > 0) {
                ASSERT_GE(depth[i - 1]->GetPosition().z, depth[i]->GetPosition().z);
                ASSERT_LE(uint32_t(order[i - 1]->GetOrder()), uint32_t(order[i]->GetOrder()));
            }
        }
        Ui::Widget* const selected = compound.GetSelected();
        ASSERT_TRUE(!selected || std::count(order.begin(), order.end(), selected) == 1);
    }
    void Step(Steps& steps)
    {
        const std::vector<Ui::Widget*> alive = Alive();
        const std::vector<Ui::Compound*> compounds = Compounds();
        // The widget and the compound are picked independently, so they are often unrelated and
        // may even be the same object.
        Ui::Widget* const any = alive[steps.Below(uint32_t(alive.size()))];
        Ui::Compound* const parent = compounds[steps.Below(uint32_t(compounds.size()))];
        const uint32_t flags = (steps.Below(2) ? Ui::ALLOW_SELECT : 0) | (steps.Below(2) ? Ui::WRAP : 0)
            | (steps.Below(2) ? Ui::LEFT_RIGHT : 0) | (steps.Below(3) == 0 ? Ui::SELECT_FOCUSED : 0);
        // Six names for many widgets make clashes between siblings frequent, which exercises the
        // throwing path of AddChild.
        const std::string name(1, char('a' + steps.Below(6)));
        switch (steps.Below(10)) {
        case 0:
        case 1: {
            Ui::Widget* const made = steps.Below(3) == 0 ? static_cast<Ui::Widget*>(new Ui::Compound(myManager.get()))
                                                         : new UiTest::LogWidget(myManager.get(), myLog);
            made->Init(name, flags, Ui::STATE_ENABLED, 10.0f, 10.0f, 1.0f);
            // Orders run from -1 to 3, and -1 must sort last because orders are compared as
            // unsigned.
            made->SetOrder(int32_t(steps.Below(5)) - 1);
            made->SetPosition(Vector(0.0f, 0.0f, float(steps.Below(4))), true);
            // The handle is stored before the add can throw; if the widget is then deleted, the
            // handle turns null and Alive passes over it.
            myMade.emplace_back(made->GetHandle());
            try {
                // The parent owns the widget once this succeeds. When it throws, ownership stays
                // here, hence the delete in the handler.
                parent->AddChild(made);
            } catch (const Exception&) {
                delete made;
            }
            break;
        }
        case 2:
            // The widget is deleted without RemoveChild, so it must take itself out of its
            // parent's lists; the check after the step would find it there. The root is spared
            // because the later steps build on it.
            if (any != myManager->GetRoot())
                delete any;
            break;
        // A name already taken in the new parent would make AddChild throw, so such a move is
        // skipped, as is one to the parent the widget already has.
        case 3:
            // Moving a compound into its own branch is not a thing callers do.
            if (any != myManager->GetRoot() && !dynamic_cast<Ui::Compound*>(any) && !parent->FindChild(any->GetName()))
                parent->AddChild(any);
            break;
        case 4:
            // The chosen widget need not be a child of this compound, and Select must then leave
            // the selection valid.
            parent->Select(parent->GetOrderList().empty() ? nullptr : any);
            break;
        case 5:
            myManager->SetFocus(steps.Below(4) == 0 ? nullptr : any);
            break;
        case 6:
            // A posted message waits for an Update, so its compound may be deleted in the steps
            // between; SendMsg in the next case is handled at once.
            parent->PostMsg(Ui::MakeMsg(int32_t(Ui::FocusSomething + steps.Below(5))), int32_t(steps.Below(2)));
            break;
        case 7:
            any->SendMsg(Ui::MakeMsg(steps.Below(2) ? Ui::Press1 : Ui::NavigateDown));
            break;
        case 8:
            any->SetPosition(Vector(0.0f, 0.0f, float(steps.Below(4))), false);
            break;
        default:
            if (steps.Below(8) == 0)
                parent->ClearChildren();
            myManager->Update(0, 0);
            break;
        }
    }

    std::vector<Ui::ObjHandleRef> myMade;
};

TEST_F(CompoundOperationsTest, TreesStayConsistentThroughRandomOperations)
{
    // 100 seeds of 400 steps make 40000 checked steps. The seed and step in a failure message are
    // enough to replay it.
    for (uint32_t seed = 1; seed <= 100; ++seed) {
        myManager->Reset();
        myMade.clear();
        myMade.emplace_back(myManager->GetRoot()->GetHandle());
        Steps steps(seed);
        for (int i = 0; i < 400; ++i) {
            Step(steps);
            for (Ui::Compound* const compound : Compounds()) {
                Check(*compound);
                // A failed ASSERT inside Check leaves only Check, so the failure has to be asked
                // for here to stop the test at the first bad step.
                if (HasFatalFailure())
                    FAIL() << "seed " << seed << " step " << i;
            }
            ASSERT_NO_THROW(myManager->GetRoot()->ValidateTree()) << "seed " << seed << " step " << i;
            // Asking the focused widget for its manager reads the object, so a focus left on a
            // deleted widget shows up here at once.
            Ui::Widget* const focus = myManager->GetFocus();
            ASSERT_TRUE(!focus || focus->GetManager() == myManager.get());
        }
        myLog.clear();
    }
}

} // namespace
