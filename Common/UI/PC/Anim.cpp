// The material animation: frame 0 from the factory, the others copies of it.
#include "Common/UI/PC/Anim.h"

#include "Common/UI/PC/Manager.h"
#include "Common/UI/PC/UiMaterial.h"
#include "Technology/Code/Vandrel/Display.h"
#include "Technology/Code/Vandrel/Utility/Factory.h"

namespace Ui {

// Holds the frames of an animated UI material. The constructor makes frame 0 from the factory, and
// AddFrame copies that frame and changes the texture of its first pass. Both ask the manager
// whether the image is packed, and AddFrame creates a texture only when it is not.
Anim::Anim(Manager* const manager, Utility::Factory& factory, const std::string& material, const std::string& texture)
    : myManager(manager)
{
    const bool packed = !texture.empty() && manager->HasPackedImage(texture);
    myFrames.push_back(MakeUiMaterial(factory, material, texture, true, SkipsMipMaps(*manager), !packed));
}

Anim::~Anim() = default;

int32_t Anim::AddFrame(Utility::Factory& factory, const std::string& texture)
{
    if (!myFrames.empty() && myFrames.front()->GetPassCount() > 0) {
        MaterialRef frame = myManager->GetDisplay()->CreateMaterial(myFrames.front());
        Vandrel::PassDesc pass = frame->GetPass(0);
        pass.myTextureName = texture;
        // Drops the texture copied from frame 0, which a packed image would otherwise keep.
        pass.myTexture.Reset();
        if (!myManager->HasPackedImage(texture))
            pass.myTexture = factory.CreateTexture(texture, true, SkipsMipMaps(*myManager));
        // The pass was edited as a local copy, so it must be put back.
        frame->SetPass(0, pass);
        myFrames.push_back(frame);
    }
    return int32_t(myFrames.size()) - 1;
}

Anim::MaterialRef Anim::GetFrame(const int32_t i) const
{
    if (myFrames.empty())
        return MaterialRef();
    // Clamps the index: with 3 frames, -1 gives frame 0 and 7 gives frame 2.
    return myFrames[std::min(size_t(std::max(i, 0)), myFrames.size() - 1)];
}

} // namespace Ui
