// The resources of the OpenGL graphics device.
#include "Platform/D3D8/GlResources.h"
#include <algorithm>

namespace Platform::D3D8 {

namespace {

// The levels down to 1 x 1, counted by halving the larger side. For 256 x 64 that is eight
// halvings, so 9 levels; for 5 x 3 the sizes run 5, 2, 1, so 3 levels.
uint32_t FullChain(uint32_t width, uint32_t height)
{
    uint32_t levels = 1;
    for (uint32_t size = std::max(width, height); size > 1; size >>= 1)
        ++levels;
    return levels;
}

// Whether area (null: the whole) lies inside a width x height rectangle.
bool Inside(const Rect* area, uint32_t width, uint32_t height)
{
    // The signs are checked first, because the casts would turn a negative edge into a huge
    // number. Equal edges pass, so an empty area counts as inside.
    return !area || (area->myLeft >= 0 && area->myTop >= 0 && area->myLeft <= area->myRight &&
                     area->myTop <= area->myBottom && static_cast<uint32_t>(area->myRight) <= width &&
                     static_cast<uint32_t>(area->myBottom) <= height);
}

// The lock of area inside rows of the pitch.
LockedRect LockOf(uint8_t* bytes, uint32_t pitch, uint32_t bytesPerPixel, const Rect* area)
{
    // With a pitch of 64, 4 bytes a pixel, left 2 and top 3, the offset is 3 * 64 + 2 * 4 = 200.
    const size_t offset = area ? static_cast<size_t>(area->myTop) * pitch + static_cast<size_t>(area->myLeft) * bytesPerPixel : 0;
    return LockedRect{static_cast<int32_t>(pitch), bytes + offset};
}

} // namespace

std::shared_ptr<GlTexture> GlTexture::Create(std::shared_ptr<GlContext> context, uint32_t width, uint32_t height,
                                             uint32_t levels, Format format, uint32_t maxSize)
{
    const GlPixelFormat* const pixel = FindGlPixelFormat(format);
    if (!pixel || width == 0 || height == 0 || width > maxSize || height > maxSize)
        return nullptr;
    // Zero levels asks for the full chain, and a larger request is cut to it: 10 levels for a 16 x
    // 16 texture become 5.
    const uint32_t count = levels == 0 ? FullChain(width, height) : std::min(levels, FullChain(width, height));
    std::shared_ptr<GlTexture> texture(new GlTexture(context));
    // The set is given the ITexture pointer, and the destructor erases with the same cast. The two
    // must match for the entry to be found.
    context->LiveTextures().Insert(static_cast<ITexture*>(texture.get()));
    texture->myPixel = pixel;
    context->Use();
    const GlFunctions& gl = context->Gl();
    gl.glGenTextures(1, &texture->myId);
    gl.glBindTexture(GL_TEXTURE_2D, texture->myId);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    // GL treats a mipmapped texture as incomplete when levels up to this maximum are absent, so a
    // chain shorter than the full one has to state its end.
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(count - 1));
    for (uint32_t level = 0; level < count; ++level) {
        Level& made = texture->myLevels.emplace_back();
        // The shorter side reaches zero before the longer one does and is held at 1: level 2 of an
        // 8 x 2 texture is 2 x 1.
        made.myWidth = std::max(1u, width >> level);
        made.myHeight = std::max(1u, height >> level);
        // Locks hand out this copy in main memory, so they never read back from GL. The call below
        // only reserves storage; pixels get there through Upload.
        made.myBytes.assign(static_cast<size_t>(made.myWidth) * made.myHeight * pixel->myBytesPerPixel, 0);
        gl.glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), static_cast<GLint>(pixel->myInternalFormat),
                        static_cast<GLsizei>(made.myWidth), static_cast<GLsizei>(made.myHeight), 0, pixel->myFormat,
                        pixel->myType, nullptr);
    }
    return texture;
}

GlTexture::~GlTexture()
{
    myContext->LiveTextures().Erase(static_cast<ITexture*>(this));
    myContext->Use();
    myContext->Gl().glDeleteTextures(1, &myId);
}

Result GlTexture::LockRect(uint32_t level, LockedRect& out, const Rect* area, uint32_t)
{
    // The level is tested first, as Inside needs its size. The flags argument is ignored.
    if (level >= myLevels.size() || !Inside(area, myLevels[level].myWidth, myLevels[level].myHeight))
        return ERR_INVALIDCALL;
    Level& locked = myLevels[level];
    // The pitch is that of the whole level even when only an area is locked, so a caller steps by
    // it and not by the area's width.
    out = LockOf(locked.myBytes.data(), locked.myWidth * myPixel->myBytesPerPixel, myPixel->myBytesPerPixel, area);
    return OK;
}

Result GlTexture::UnlockRect(uint32_t level)
{
    if (level >= myLevels.size())
        return ERR_INVALIDCALL;
    // Indices cannot be shown without a palette, so the upload waits: resetting the key makes the
    // next ExpandThrough rebuild every level. Other formats send the whole level at once, however
    // small the locked area was.
    if (myPixel->myPaletteIndices)
        myExpandedKey = NOT_EXPANDED;
    else
        Upload(level, myLevels[level].myBytes.data());
    return OK;
}

// Takes a whole level, packed, in the layout of myPixel. For palette formats that means the
// expanded colours, not the indices in myBytes.
void GlTexture::Upload(uint32_t level, const void* bytes)
{
    myContext->Use();
    const GlFunctions& gl = myContext->Gl();
    gl.glBindTexture(GL_TEXTURE_2D, myId);
    gl.glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), 0, 0, static_cast<GLsizei>(myLevels[level].myWidth),
                       static_cast<GLsizei>(myLevels[level].myHeight), myPixel->myFormat, myPixel->myType, bytes);
}

void GlTexture::ExpandThrough(const PaletteEntry* palette, uint64_t key)
{
    // The key stands for the palette's contents: calling again with the same key does nothing, so
    // a changed palette needs a new key. NOT_EXPANDED marks stale levels and must not be passed as
    // a key.
    if (!myPixel->myPaletteIndices || key == myExpandedKey)
        return;
    std::vector<uint8_t> expanded;
    for (uint32_t level = 0; level < myLevels.size(); ++level) {
        const std::vector<uint8_t>& indices = myLevels[level].myBytes;
        expanded.resize(indices.size() * 4);
        // B, G, R, A bytes; the entry's flags byte is its alpha.
        for (size_t i = 0; i < indices.size(); ++i) {
            // An index is a byte, so palette must have an entry for each index used, up to 256.
            const PaletteEntry& entry = palette[indices[i]];
            expanded[4 * i] = entry.myBlue;
            expanded[4 * i + 1] = entry.myGreen;
            expanded[4 * i + 2] = entry.myRed;
            expanded[4 * i + 3] = entry.myFlags;
        }
        Upload(level, expanded.data());
    }
    myExpandedKey = key;
}

// Lives in main memory alone and takes no GL context, so locking it costs no transfer.
std::shared_ptr<GlImageSurface> GlImageSurface::Create(uint32_t width, uint32_t height, Format format)
{
    const GlPixelFormat* const pixel = FindGlPixelFormat(format);
    if (!pixel || pixel->myPaletteIndices || width == 0 || height == 0)
        return nullptr;
    auto surface = std::make_shared<GlImageSurface>();
    surface->myDesc.myFormat = format;
    surface->myDesc.myType = RTYPE_SURFACE;
    surface->myDesc.myPool = POOL_SYSTEMMEM;
    surface->myDesc.myWidth = width;
    surface->myDesc.myHeight = height;
    surface->myPitch = width * pixel->myBytesPerPixel;
    surface->myDesc.mySize = surface->myPitch * height;
    surface->myBytes.assign(static_cast<size_t>(surface->myPitch) * height, 0);
    return surface;
}

Result GlImageSurface::GetDesc(SurfaceDesc& out)
{
    out = myDesc;
    return OK;
}

Result GlImageSurface::LockRect(LockedRect& out, const Rect* area, uint32_t)
{
    if (!Inside(area, myDesc.myWidth, myDesc.myHeight))
        return ERR_INVALIDCALL;
    out = LockOf(myBytes.data(), myPitch, FindGlPixelFormat(myDesc.myFormat)->myBytesPerPixel, area);
    return OK;
}

Result GlBackBufferSurface::GetDesc(SurfaceDesc& out)
{
    out = SurfaceDesc{};
    out.myFormat = myTarget->GetFormat();
    out.myType = RTYPE_SURFACE;
    out.myUsage = USAGE_RENDERTARGET;
    out.myPool = POOL_DEFAULT;
    out.myWidth = myTarget->Width();
    out.myHeight = myTarget->Height();
    out.mySize = out.myWidth * out.myHeight * FindGlPixelFormat(out.myFormat)->myBytesPerPixel;
    return OK;
}

Result GlBackBufferSurface::LockRect(LockedRect& out, const Rect* area, uint32_t)
{
    // One lock at a time, since a single rectangle and a single copy of the pixels are kept.
    if (myIsLocked || !Inside(area, myTarget->Width(), myTarget->Height()))
        return ERR_INVALIDCALL;
    // Kept so that UnlockRect writes back to the same place.
    myLocked = area ? *area
                    : Rect{0, 0, static_cast<int32_t>(myTarget->Width()), static_cast<int32_t>(myTarget->Height())};
    const int32_t width = myLocked.myRight - myLocked.myLeft;
    const int32_t height = myLocked.myBottom - myLocked.myTop;
    myBytes = myTarget->Read(myLocked.myLeft, myLocked.myTop, width, height);
    myIsLocked = true;
    const uint32_t bytesPerPixel = FindGlPixelFormat(myTarget->GetFormat())->myBytesPerPixel;
    // Here the pitch is that of the locked area, because Read returns only its rows: an area 100
    // pixels wide at 4 bytes each gives 400.
    out = LockedRect{static_cast<int32_t>(static_cast<uint32_t>(width) * bytesPerPixel), myBytes.data()};
    return OK;
}

Result GlBackBufferSurface::UnlockRect()
{
    if (!myIsLocked)
        return ERR_INVALIDCALL;
    // The whole rectangle is written back, even if the caller only read it, and replaces anything
    // drawn there since the lock.
    myTarget->Write(myLocked.myLeft, myLocked.myTop, myLocked.myRight - myLocked.myLeft,
                    myLocked.myBottom - myLocked.myTop, myBytes.data(), myTarget->GetFormat());
    myIsLocked = false;
    return OK;
}

template <class Interface>
std::shared_ptr<GlBuffer<Interface>> GlBuffer<Interface>::Create(std::shared_ptr<GlContext> context, GLenum target,
                                                                 uint32_t length, bool dynamic)
{
    if (length == 0)
        return nullptr;
    std::shared_ptr<GlBuffer> buffer(new GlBuffer(context, target));
    // Registry chooses the set by myTarget, which the constructor has been given already.
    buffer->Registry().Insert(static_cast<Interface*>(buffer.get()));
    buffer->myBytes.assign(length, 0);
    context->Use();
    const GlFunctions& gl = context->Gl();
    gl.glGenBuffers(1, &buffer->myId);
    gl.glBindBuffer(target, buffer->myId);
    // Sending the zeroed bytes makes GL's buffer start out equal to the copy that Lock hands out.
    gl.glBufferData(target, static_cast<GLsizeiptr>(length), buffer->myBytes.data(),
                    dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
    return buffer;
}

template <class Interface>
GlBuffer<Interface>::~GlBuffer()
{
    Registry().Erase(static_cast<Interface*>(this));
    myContext->Use();
    myContext->Gl().glDeleteBuffers(1, &myId);
}

template <class Interface>
Result GlBuffer<Interface>::Lock(uint32_t offset, uint32_t size, void*& out, uint32_t)
{
    const uint32_t length = Length();
    // Written as a subtraction because offset + size could wrap around. With length 100 and offset
    // 80, a size of 30 exceeds the 20 left and is refused.
    if (offset > length || size > length - offset)
        return ERR_INVALIDCALL;
    const uint32_t end = size == 0 ? length : offset + size;
    // Equal ends mean that no range is waiting. Otherwise the range grows to cover both locks: 0
    // to 16 and then 64 to 80 become 0 to 80. A size of 0 reaches to the end of the buffer.
    if (myLockedFrom == myLockedTo) {
        myLockedFrom = offset;
        myLockedTo = end;
    } else {
        myLockedFrom = std::min(myLockedFrom, offset);
        myLockedTo = std::max(myLockedTo, end);
    }
    out = myBytes.data() + offset;
    return OK;
}

template <class Interface>
Result GlBuffer<Interface>::Unlock()
{
    // Sends the joined range of the locks since the last Unlock, then empties it. Without a
    // pending range there is no GL call, and the result is still OK.
    if (myLockedFrom != myLockedTo) {
        myContext->Use();
        const GlFunctions& gl = myContext->Gl();
        gl.glBindBuffer(myTarget, myId);
        gl.glBufferSubData(myTarget, myLockedFrom, myLockedTo - myLockedFrom, myBytes.data() + myLockedFrom);
    }
    myLockedFrom = myLockedTo = 0;
    return OK;
}

template <class Interface>
GlLiveSet& GlBuffer<Interface>::Registry() const
{
    return myTarget == GL_ELEMENT_ARRAY_BUFFER ? myContext->LiveIndexBuffers() : myContext->LiveVertexBuffers();
}

// The member bodies are in this source file, so both kinds of buffer must be instantiated here for
// other files to link against them.
template class GlBuffer<IVertexBuffer>;
template class GlBuffer<IIndexBuffer>;

} // namespace Platform::D3D8
