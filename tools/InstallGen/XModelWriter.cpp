// Writing box-built skinned models and their animation sources through our text .x writer.
#include "tools/InstallGen/XModelWriter.h"

#include "Platform/XFile/XFileReader.h"
#include "Platform/XFile/XFileWriter.h"
#include "Technology/Code/Base/Os/Exception.h"
#include "Technology/Code/Vandrel/XTranslator/XLoader.h"

#include <array>
#include <cmath>

namespace InstallGen {

namespace {

using Platform::XFile::TextWriter;

// Key times are given in seconds and written as whole ticks, so half a second becomes 2400.
constexpr float TICKS_PER_SECOND = 4800.0f;
constexpr int BOX_FACES = 6;
constexpr int CORNERS = 4;
constexpr uint32_t KEY_ROTATION = 0;
constexpr uint32_t KEY_POSITION = 1;

// The reader is built once, on the first call, and lives until the program ends, so the reference
// returned into it stays valid for every later writer.
const Platform::XFile::TemplateSet& Templates()
{
    static const Platform::XFile::Reader reader = [] {
        Platform::XFile::Reader made;
        for (const std::string_view text : { Platform::XFile::StandardTemplates(), Platform::XFile::SkinningTemplates(), ShaderTemplates() })
            made.RegisterTemplates(text.data(), text.size());
        return made;
    }();
    return reader.GetTemplates();
}

// Begin, End and Reference calls go through here, so a refused one stops the writing with the
// writer's own message instead of giving back a partial text.
void Check(const TextWriter& writer, const bool ok)
{
    if (!ok)
        THROW_EXCEPTION("The .x writer refused the model: %s", writer.GetError().c_str());
}

// Each call needs a matching End, since objects nest by the order of the calls. Without a name the
// object is begun with an empty one.
void Begin(TextWriter& writer, const char* templateName, const std::string& name = std::string())
{
    Check(writer, writer.Begin(templateName, name));
}

void End(TextWriter& writer)
{
    Check(writer, writer.End());
}

void Floats(TextWriter& writer, std::initializer_list<float> values)
{
    for (const float value : values)
        writer.Float(value);
}

void Translation(TextWriter& writer, const Vector& offset)
{
    Begin(writer, "FrameTransformMatrix");
    // The matrix goes out row by row with the offset in the last row: an offset of (0, 2, 0) ends
    // it with 0, 2, 0, 1. There is no rotation, which is why RestPosition can simply add offsets.
    Floats(writer, { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, offset.x, offset.y, offset.z, 1 });
    End(writer);
}

// The bone's frame and those of its children, nested.
void WriteBoneFrames(TextWriter& writer, const XModelDesc& model, const int bone)
{
    Begin(writer, "Frame", model.myBones[bone].myName);
    Translation(writer, model.myBones[bone].myOffset);
    // The whole list is searched for children, so bones may stand in any order, but the parent
    // links must form a tree: a loop among them would never be reached from a top bone.
    for (size_t child = 0; child < model.myBones.size(); ++child)
        if (model.myBones[child].myParent == bone)
            WriteBoneFrames(writer, model, static_cast<int>(child));
    End(writer);
}

// Adds up the offsets from the bone to its topmost parent, where a negative parent ends the walk.
// A bone offset by (0, 2, 0) under one at (0, 1, 0) rests at (0, 3, 0).
Vector RestPosition(const XModelDesc& model, int bone)
{
    Vector at { 0.0f, 0.0f, 0.0f };
    for (; bone >= 0; bone = model.myBones[bone].myParent)
        at = at + model.myBones[bone].myOffset;
    return at;
}

// One face of a box: its outward axis and sign, and the two axes across it.
struct BoxFace {
    int myAxis;
    // Either 1 or -1; it picks the side of the box and is also the normal's only non-zero
    // component.
    float mySign;
};
constexpr BoxFace FACES[BOX_FACES] = { { 0, 1 }, { 0, -1 }, { 1, 1 }, { 1, -1 }, { 2, 1 }, { 2, -1 } };

// Gives a reference into the vector passed, so callers can assign through it as well as read. Any
// axis other than 0 and 1 means z.
float& Axis(Vector& v, const int axis)
{
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

// Corners are not shared between faces, because each face needs its own normal and texture
// coordinates. A box therefore has 24 of them, and one index serves for both position and normal.
struct Corner {
    Vector myPosition;
    Vector myNormal;
    float myU, myV;
};

std::array<Corner, CORNERS> FaceCorners(const XBox& box, const BoxFace& face)
{
    std::array<Corner, CORNERS> corners;
    // The remaining two axes follow in cyclic order: for a face along y (1), across is z (2) and
    // up is x (0).
    const int across = (face.myAxis + 1) % 3;
    const int up = (face.myAxis + 2) % 3;
    // Not const, because Axis takes a reference that can be written through.
    Vector half = box.mySize * 0.5f;
    const float uv[CORNERS][2] = { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } };
    for (int c = 0; c < CORNERS; ++c) {
        Vector offset { 0.0f, 0.0f, 0.0f };
        Axis(offset, face.myAxis) = face.mySign * Axis(half, face.myAxis);
        // Texture coordinates 0 and 1 become -1 and 1 half sizes. For a box of size (2, 4, 6)
        // centred on the origin, corner 0 of the positive x face lies at (1, -2, -3).
        Axis(offset, across) = (uv[c][0] * 2.0f - 1.0f) * Axis(half, across);
        Axis(offset, up) = (uv[c][1] * 2.0f - 1.0f) * Axis(half, up);
        Vector normal { 0.0f, 0.0f, 0.0f };
        Axis(normal, face.myAxis) = face.mySign;
        corners[c] = Corner { box.myCentre + offset, normal, uv[c][0], uv[c][1] };
    }
    return corners;
}

// Two triangles a quad of corners, as the mesh and its normals both list them.
void WriteFaces(TextWriter& writer, const uint32_t quads)
{
    // Each triangle is listed with its own corner count after this total. Quad 2 starts at corner
    // 8 and gives the triangles 8, 9, 10 and 8, 10, 11.
    writer.Dword(quads * 2);
    for (uint32_t quad = 0; quad < quads; ++quad)
        for (const std::array<uint32_t, 3> triangle : { std::array<uint32_t, 3> { 0, 1, 2 }, std::array<uint32_t, 3> { 0, 2, 3 } }) {
            writer.Dword(3);
            for (const uint32_t corner : triangle)
                writer.Dword(quad * CORNERS + corner);
        }
}

// Everything here relies on one order: boxes as listed, then their faces, then the four corners.
// Materials, physics values and skin weights are matched to the geometry by position alone, so a
// change to that order must be made in all of them.
void WriteMesh(TextWriter& writer, const XModelDesc& model)
{
    std::vector<Corner> corners;
    for (const XBox& box : model.myBoxes)
        for (const BoxFace& face : FACES)
            for (const Corner& corner : FaceCorners(box, face))
                corners.push_back(corner);
    const auto vertexCount = static_cast<uint32_t>(corners.size());
    const auto faceCount = static_cast<uint32_t>(model.myBoxes.size() * BOX_FACES * 2);
    Begin(writer, "Mesh", model.myName + "_mesh");
    writer.Dword(vertexCount);
    for (const Corner& corner : corners)
        Floats(writer, { corner.myPosition.x, corner.myPosition.y, corner.myPosition.z });
    WriteFaces(writer, vertexCount / CORNERS);

    Begin(writer, "MeshNormals");
    writer.Dword(vertexCount);
    for (const Corner& corner : corners)
        Floats(writer, { corner.myNormal.x, corner.myNormal.y, corner.myNormal.z });
    WriteFaces(writer, vertexCount / CORNERS);
    End(writer);

    Begin(writer, "MeshTextureCoords");
    writer.Dword(vertexCount);
    for (const Corner& corner : corners)
        Floats(writer, { corner.myU, corner.myV });
    End(writer);

    Begin(writer, "MeshMaterialList");
    // A box's material is an index into the textures, repeated for its 12 triangles, so it must be
    // smaller than this count.
    writer.Dword(static_cast<uint32_t>(model.myTextures.size()));
    writer.Dword(faceCount);
    for (const XBox& box : model.myBoxes)
        for (int triangle = 0; triangle < BOX_FACES * 2; ++triangle)
            writer.Dword(static_cast<uint32_t>(box.myMaterial));
    for (const std::string& texture : model.myTextures) {
        Begin(writer, "Material");
        Floats(writer, { 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0 });
        // A material without a texture is still written, only without a file name, so that the
        // indexes of those after it hold.
        if (!texture.empty()) {
            Begin(writer, "TextureFilename");
            writer.String(texture);
            End(writer);
        }
        End(writer);
    }
    End(writer);

    Begin(writer, "PerFacePhysics");
    writer.Dword(faceCount);
    for (const XBox& box : model.myBoxes)
        for (int triangle = 0; triangle < BOX_FACES * 2; ++triangle)
            writer.Dword(box.myPhysics);
    End(writer);

    // The header stores the count in 16 bits, and the loop below uses the same narrowed value so
    // that the two agree.
    const auto boneCount = static_cast<uint16_t>(model.myBones.size());
    Begin(writer, "XSkinMeshHeader");
    // One bone at most moves a vertex, and one at most a face, since a box belongs wholly to a
    // single bone.
    writer.Word(1);
    writer.Word(1);
    writer.Word(boneCount);
    End(writer);
    for (int bone = 0; bone < boneCount; ++bone) {
        // Box 1 owns vertices 24 to 47, for example. A bone without boxes still gets its entry,
        // with no vertices, which keeps the number of entries equal to the header's count.
        std::vector<uint32_t> vertices;
        for (size_t box = 0; box < model.myBoxes.size(); ++box)
            if (model.myBoxes[box].myBone == bone)
                for (uint32_t corner = 0; corner < BOX_FACES * CORNERS; ++corner)
                    vertices.push_back(static_cast<uint32_t>(box * BOX_FACES * CORNERS + corner));
        Begin(writer, "SkinWeights");
        writer.String(model.myBones[bone].myName);
        writer.Dword(static_cast<uint32_t>(vertices.size()));
        for (const uint32_t vertex : vertices)
            writer.Dword(vertex);
        // The weights run parallel to the indexes above, and each is full because no vertex is
        // shared between bones.
        for (size_t i = 0; i < vertices.size(); ++i)
            writer.Float(1.0f);
        // Model space to the bone's: the bone's rest position taken away.
        const Vector rest = RestPosition(model, bone);
        Floats(writer, { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -rest.x, -rest.y, -rest.z, 1 });
        End(writer);
    }
    End(writer);
}

// The top frame with the bone frames below it, and the mesh's frame when asked.
void WriteFrames(TextWriter& writer, const XModelDesc& model, const bool withMesh)
{
    Begin(writer, "Frame", model.myName);
    Translation(writer, Vector { 0.0f, 0.0f, 0.0f });
    for (size_t bone = 0; bone < model.myBones.size(); ++bone)
        if (model.myBones[bone].myParent < 0)
            WriteBoneFrames(writer, model, static_cast<int>(bone));
    // The mesh's frame stands beside the top bones rather than under one, so no bone's frame moves
    // it as a parent would; the bones act on it through the skin weights.
    if (withMesh) {
        Begin(writer, "Frame", model.myName + "_skin");
        Translation(writer, Vector { 0.0f, 0.0f, 0.0f });
        WriteMesh(writer, model);
        End(writer);
    }
    End(writer);
}

} // namespace

std::string WriteModelX(const XModelDesc& model)
{
    TextWriter writer(Templates());
    WriteFrames(writer, model, true);
    return writer.GetText();
}

// The bone frames are written again without the mesh, so that the names the tracks refer to are
// defined in the same text. Each track's bone must be a valid index into the model's bones.
std::string WriteAnimationX(const XModelDesc& model, const XAnimationDesc& animation)
{
    TextWriter writer(Templates());
    WriteFrames(writer, model, false);
    Begin(writer, "AnimationSet", animation.myName);
    for (const XTrack& track : animation.myTracks) {
        Begin(writer, "Animation");
        Check(writer, writer.Reference(model.myBones[track.myBone].myName));
        Begin(writer, "AnimationKey");
        writer.Dword(KEY_ROTATION);
        writer.Dword(static_cast<uint32_t>(track.myTurns.size()));
        for (const XTurn& turn : track.myTurns) {
            writer.Dword(static_cast<uint32_t>(std::lround(turn.myTime * TICKS_PER_SECOND)));
            writer.Dword(4);
            // The axis may have any length except zero, since the sine is divided by it to make
            // the quaternion a unit one.
            const float length = std::sqrt(turn.myAxis.x * turn.myAxis.x + turn.myAxis.y * turn.myAxis.y + turn.myAxis.z * turn.myAxis.z);
            const float s = std::sin(turn.myRadians * 0.5f) / length;
            // The real part goes first. A half turn about (0, 0, 2) has length 2 and s = 0.5,
            // which gives 0, 0, 0, 1 up to rounding.
            Floats(writer, { std::cos(turn.myRadians * 0.5f), turn.myAxis.x * s, turn.myAxis.y * s, turn.myAxis.z * s });
        }
        End(writer);
        // The bone stays at its rest offset while it turns.
        Begin(writer, "AnimationKey");
        writer.Dword(KEY_POSITION);
        writer.Dword(1);
        writer.Dword(0);
        writer.Dword(3);
        const Vector& offset = model.myBones[track.myBone].myOffset;
        Floats(writer, { offset.x, offset.y, offset.z });
        End(writer);
        End(writer);
    }
    End(writer);
    return writer.GetText();
}

} // namespace InstallGen
