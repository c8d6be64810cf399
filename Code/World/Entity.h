// The game's scene node: an element with a visible flag, a component word and weighted
// transform channels blended into its world matrix.
#pragma once
#include "Technology/Code/Base/Geometry/Matrix4.h"
#include "Technology/Code/Base/Geometry/Quaternion.h"
#include "Technology/Code/Base/Geometry/Vector.h"
#include "Technology/Code/Vandrel/Element.h"

#include <cstdint>
#include <vector>

// One weighted transform, as animation writes it.
struct TransformChannel {
    Vector myPosition{0.0f, 0.0f, 0.0f};
    Quaternion myRotation;
    Vector myScale{1.0f, 1.0f, 1.0f};
    float myWeight = 1.0f;
};

// An entity reaches the screen only through an entity list (Env), which lists it, refreshes it
// and marks it dirty. Channel 0 is what the plain setters write; animation writes channels 0 to 3
// afresh each frame. Writing a channel never marks the entity dirty: its list does that.
class Entity : public Vandrel::BaseElement {
public:
    // The most channels that blend; with more in use the local transform is the identity.
    static constexpr uint32_t MAX_BLENDED_CHANNELS = 4;

    // Visible, no component, the identity pose, unit scale, no channels; the creator names it.
    Entity();
    ~Entity() override;

    // ORs bits into the component word: a visual and a light together make 3.
    void SetComponentType(int32_t bits) override;
    // The current position and rotation, as the plain setters left them; the time is ignored.
    Vector& GetPosition(Vector& out, uint32_t time) override;
    Quaternion& GetOrientation(Quaternion& out, uint32_t time) override;
    // The cached world matrix, not recomputed even when dirty.
    void GetMatrix(Matrix4& out, uint32_t time) override;
    // The current pose as a matrix: rotation, rows scaled by the current scale, position.
    void GetLocalMatrix(Matrix4& out, uint32_t time) override;
    // Every entity answers yes.
    bool Query(uint32_t what) override;

    // Each writes one part of channel index and its weight, first growing the table to hold the
    // channel and raising the used count to at least index + 1.
    void SetPositionChannel(const Vector& position, uint32_t index, float weight) override;
    void SetRotationChannel(const Quaternion& rotation, uint32_t index, float weight) override;
    void SetScaleChannel(const Vector& scale, uint32_t index, float weight) override;
    // The whole channel from a transform: translation row, row lengths as scale, the rows
    // divided by their lengths as rotation (a zero row stays zero).
    void SetChannelFromMatrix(const Matrix4& matrix, uint32_t index, float weight) override;
    // When dirty: the used channels blended by their weights, times the parent's world matrix.
    const Matrix4* WorldMatrix() override;

    // Each plain setter writes channel 0 at weight 1 and the current pose.
    virtual void SetPosition(float x, float y, float z);
    virtual void SetPosition(const Vector& position);
    virtual void SetPositionAndInitial(const Vector& position);
    // angle in radians.
    virtual void SetRotationAxisAngle(const Vector& axis, float angle);
    virtual void SetRotation(const Quaternion& rotation);
    // Always (1, 1, 1): no setter writes the current scale.
    virtual Vector& GetScale(Vector& out) const;
    virtual void SetRotationAndInitial(const Quaternion& rotation);

    // True when the component word is exactly value.
    bool IsComponentType(int32_t value) const;
    // When set, every refresh puts the used count back to 0, so only the channels written since
    // take part in the blend.
    void SetClearChannelsOnRefresh(bool clear);
    // Sets this entity's flag and that of every Entity below it; other elements are skipped.
    void SetVisible(bool visible);
    bool IsVisible() const { return myIsVisible; }
    // The list's refresh: the initial pose becomes the current pose, and the used count returns
    // to 0 when the entity clears its channels on refresh.
    void RefreshPose();

    uint32_t GetUsedChannelCount() const { return myUsedChannels; }
    // Every channel ever written, also those no longer in use.
    const std::vector<TransformChannel>& GetChannels() const { return myChannels; }
    const Vector& GetInitialPosition() const { return myInitialPosition; }
    const Quaternion& GetInitialRotation() const { return myInitialRotation; }
    const Vector& GetInitialScale() const { return myInitialScale; }

private:
    // Channel index, the table grown and the used count raised as needed, with its weight set.
    TransformChannel& WriteChannel(uint32_t index, float weight);
    // Blends the first myUsedChannels (1 to 4) channels.
    void BlendChannels(Vector& position, Quaternion& rotation, Vector& scale) const;

    bool myIsVisible = true;
    bool myClearChannelsOnRefresh = false;
    uint32_t myUsedChannels = 0;
    std::vector<TransformChannel> myChannels;
    Vector myInitialPosition;
    Quaternion myInitialRotation;
    Vector myInitialScale{1.0f, 1.0f, 1.0f};
    Vector myPosition;
    Quaternion myRotation;
    Vector myScale{1.0f, 1.0f, 1.0f};
    Matrix4 myWorldMatrix;
};
