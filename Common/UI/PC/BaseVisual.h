// The one handle through which a widget shows its image, a flat icon or a 3D model.
#pragma once
#include "Technology/Code/Base/Memory/RefPtr.h"
#include "Technology/Code/Vandrel/Material.h"

#include <cstdint>
#include <memory>

namespace Ui {

class BaseIconVisual;
class Manager;
class ModelVisual;

// Exactly one of icon and model, fixed at construction; the inner visual is released with it,
// before its element goes.
class BaseVisual {
public:
    using MaterialRef = Vandrel::RefPtr<Vandrel::Material>;

    BaseVisual(Manager* manager, BaseIconVisual* icon);
    BaseVisual(Manager* manager, ModelVisual* model);
    virtual ~BaseVisual();
    BaseVisual(const BaseVisual&) = delete;
    BaseVisual& operator=(const BaseVisual&) = delete;

    // Deletes this and the inner visual.
    virtual void Release();
    // Icon: a packed image named as the material's first texture gives the frames first. Model:
    // mesh entry entry takes it.
    virtual void SetMaterial(const MaterialRef& material, int32_t entry);
    virtual void GetMaterial(MaterialRef& out, int32_t entry) const;
    virtual void SetColour(float red, float green, float blue, float alpha);
    virtual void SetWidth(float width);
    virtual float GetWidth() const;
    virtual void SetHeight(float height);
    virtual float GetHeight() const;
    // The model's only.
    virtual void SetDepth(float depth);
    // 1 for an icon.
    virtual float GetDepth() const;
    // The icon's; with a model commands do nothing and questions answer false or 0.
    virtual void FadeTo(float alpha, int32_t steps);
    virtual void StopFade();
    virtual bool IsFading() const;
    virtual int32_t GetQueuedFrameCount() const;
    virtual bool StepFade();
    virtual bool StepFrame();
    virtual void QueueFrame(const MaterialRef& material, int32_t count);
    virtual void ClearFrames();
    virtual void SetTextureWindow(float left, float top, float right, float bottom);

    BaseIconVisual* GetIcon() const { return myIcon; }
    ModelVisual* GetModel() const { return myModel; }

private:
    Manager* const myManager;
    BaseIconVisual* const myIcon;
    ModelVisual* const myModel;
};

} // namespace Ui
