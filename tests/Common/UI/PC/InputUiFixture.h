// A UI fixture whose manager is attached to the input layer over SDL, so that its keyboard and
// pointer drivers receive injected SDL events on the devices' threads.
#pragma once
#include "tests/Common/UI/PC/UiFixture.h"
#include "tests/Technology/Code/Input/InputFixture.h"

#include <memory>

namespace UiTest {

class InputUiFixture : public UiFixture {
protected:
    InputUiFixture()
    {
        myInput = std::make_unique<Input::Manager>(nullptr);
        Platform::DInput8::PumpEvents();
        myManager = std::make_unique<Ui::Manager>(myFactory.get(), myInput.get(), false);
    }
    ~InputUiFixture() override
    {
        myManager.reset();
        myInput.reset();
    }
    // Presses and releases a key, waits until the keyboard driver queued expected events, and
    // delivers them.
    void Tap(const SDL_Scancode key, const size_t expected = 2)
    {
        InputTest::InjectKey(key, true);
        InputTest::InjectKey(key, false);
        ASSERT_TRUE(myManager->GetKeyboard().WaitForEvents(expected, InputTest::DELIVERY_LIMIT));
        myManager->Update(0, 0);
    }

    std::unique_ptr<Input::Manager> myInput;
};

} // namespace UiTest
