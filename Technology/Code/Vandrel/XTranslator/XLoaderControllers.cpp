// Building animation controllers from the loaded frames and animations: one per root frame,
// an element per animated frame, a track per key set with copies of its keys.
#include "Technology/Code/Vandrel/AnimManager/AnimKeys.h"
#include "Technology/Code/Vandrel/AnimManager/Track.h"
#include "Technology/Code/Vandrel/XTranslator/XLoader.h"

namespace {

// Make turns one file key into a new track key. The cast to KeySet is unchecked, so the caller
// must name the class that goes with the set's GetKeyType(); AddTrack does this case by case. An
// empty set leaves the track without keys.
template <typename KeySet, typename Make>
void CopyKeys(const XFile::XAnimKeySet& keys, AnimSystem::Track& track, Make make)
{
    for (const auto& key : static_cast<const KeySet&>(keys).GetKeys())
        track.AddKey(make(key));
}

void AddTrack(AnimSystem::ControlledElement& element, const XFile::XAnimKeySet& keys)
{
    switch (keys.GetKeyType()) {
    case XFile::KEY_ROTATION:
        CopyKeys<XFile::XQuatKeySet>(keys, element.AddTrack(AnimSystem::Rotation), [](const XFile::XQuatKey& key) {
            return AnimKeys::NewQuatKey(key.myTime, key.myW, key.myX, key.myY, key.myZ);
        });
        break;
    case XFile::KEY_POSITION:
    case XFile::KEY_SCALE:
        // Position and scale keys share one class, so the set's own type number picks the track:
        // KEY_POSITION and KEY_SCALE must have the values the element expects for those two
        // tracks.
        CopyKeys<XFile::XVector3KeySet>(keys, element.AddTrack(keys.GetKeyType()), [](const XFile::XVector3Key& key) {
            return AnimKeys::NewVectorKey(key.myTime, key.myX, key.myY, key.myZ);
        });
        break;
    case XFile::KEY_MATRIX:
        CopyKeys<XFile::XMatrix4KeySet>(keys, element.AddTrack(AnimSystem::Matrix), [](const XFile::XMatrix4Key& key) {
            return AnimKeys::NewMatrixKey(key.myTime, key.myMatrix);
        });
        break;
    // A set of another type adds no track.
    default:
        break;
    }
}

} // namespace

void XLoader::BuildControllers(std::vector<AnimSystem::Controller*>& out)
{
    for (const auto& root : myRootFrames) {
        auto* controller = new AnimSystem::Controller();
        AddFrameElements(*controller, *root);
        out.push_back(controller);
    }
}

void XLoader::AddFrameElements(AnimSystem::Controller& controller, const XFile::XFrame& frame)
{
    // A frame that no animation names adds no element, but its children are still visited: in a
    // chain root, arm, hand with only hand animated, the controller gets one element.
    if (AnimSystem::ControlledElement* element = CreateControlledElement(frame))
        controller.AddElement(element);
    for (int i = 0; i < frame.GetChildCount(); ++i)
        AddFrameElements(controller, *frame.GetChild(i));
}

AnimSystem::ControlledElement* XLoader::CreateControlledElement(const XFile::XFrame& frame)
{
    XFile::XAnimation* animation = FindAnimation(frame.GetName());
    if (animation == nullptr)
        return nullptr;
    auto* element = new AnimSystem::ControlledElement(frame.GetName());
    animation->SetElement(element);
    // A matrix key set that ReadKeys split arrives here as three sets and gives rotation, position
    // and scale tracks; left whole, it gives one matrix track.
    for (size_t i = 0; i < animation->GetKeySetCount(); ++i)
        AddTrack(*element, animation->GetKeySet(i));
    return element;
}
