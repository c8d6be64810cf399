// What the overlay writes over the game as the program runs: the text of each visible text.
#pragma once
#include "Code/World/Env.h"
#include "Technology/Code/Vandrel/Element.h"
#include "Technology/Code/Vandrel/TextVisual.h"

#include <string>
#include <vector>

namespace ProgramRun {

// Each visible text visual's filled lines' characters, run together.
inline std::vector<std::string> ShownTexts()
{
    Vandrel::ElementList shown;
    OverlayEnv().Collect(Vandrel::COMPONENT_VISUAL, shown);
    std::vector<std::string> texts;
    for (Vandrel::IElement* const element : shown) {
        const auto* const visual = dynamic_cast<const Vandrel::TextVisual*>(element->GetComponent());
        if (visual == nullptr)
            continue;
        std::string text;
        for (int32_t line = 0; line < visual->GetFilledLineCount(); ++line)
            for (const Vandrel::TextPair& pair : visual->GetLine(line).myPairs)
                text += static_cast<char>(pair.myCharacter);
        texts.push_back(text);
    }
    return texts;
}

} // namespace ProgramRun
