// A level plan's files: per scenery object its collision model (which the visual draws too), the
// surfaces' textures, the visual and the property file; the level's material, pellet layouts and
// level keys.
#include "tools/InstallGen/ConfigFiles.h"
#include "tools/InstallGen/GenImages.h"
#include "tools/InstallGen/GenLevels.h"
#include "tools/InstallGen/GenModels.h"
#include "tools/InstallGen/InstallGen.h"
#include "tools/InstallGen/SceneryFiles.h"
#include "Technology/Code/Base/Geometry/Model.h"
#include "Technology/Code/Base/Geometry/VertexFormat.h"
#include "Technology/Code/Base/Os/Exception.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace InstallGen {

namespace {

constexpr const char* LEVELS_FOLDER = "assets/Levels/";
constexpr const char* MATERIAL = "Level.material";
constexpr uint32_t TEXTURE_SIDE = 16;
// Position, normal and one texture-coordinate pair.
constexpr uint32_t VERTEX_FORMAT = VERTEX_NORMAL | VERTEX_TEXTURE1;
// Each corner is a vertex of its own, numbered by 16-bit indices.
constexpr size_t MAX_CORNERS = 65536;
constexpr uint32_t LAYOUT_WHITE = 0xFFFFFFFF;
constexpr uint32_t LAYOUT_DARK = 0xFF202020;

// A colour darkened to part quarters of itself, for the tiles' borders and the layouts' background.
uint32_t Darker(const uint32_t argb, const uint32_t part)
{
    uint32_t out = argb & 0xFF000000u;
    for (const int shift : { 0, 8, 16 })
        out |= (((argb >> shift) & 0xFF) * part / 4) << shift;
    return out;
}

// The model file's (x, y, z) is the game's (x, -y, z): the collision model is turned half about x
// and then its heights negated.
void AddVertex(std::vector<float>& data, const Vector& p, const Vector& normal)
{
    const bool floor = std::abs(normal.z) > 0.5f;
    const float u = (floor ? p.x : p.x + p.y) / LEVEL_CELL;
    const float v = (floor ? p.y : p.z) / LEVEL_CELL;
    data.insert(data.end(), { p.x, -p.y, p.z, normal.x, -normal.y, normal.z, u, v });
}

void AddModelSurface(Vandrel::Model& model, const std::vector<LevelTriangle>& triangles)
{
    Vandrel::Model::Surface& surface = *model.AddSurface();
    surface.SetVertexFormat(VERTEX_FORMAT);
    surface.AddFrame();
    std::vector<float> data;
    std::vector<uint16_t> indices;
    if (triangles.size() * 3 > MAX_CORNERS)
        THROW_EXCEPTION("A level surface of %zu triangles is more than 16-bit indices reach.", triangles.size());
    for (const LevelTriangle& t : triangles) {
        const Vector normal = LevelNormal(t);
        for (const Vector& corner : t) {
            indices.push_back(static_cast<uint16_t>(indices.size()));
            AddVertex(data, corner, normal);
        }
    }
    surface.SetFrameVertices(0, static_cast<uint32_t>(indices.size()), data.data());
    surface.SetIndices(static_cast<uint32_t>(indices.size()), indices.data());
}

std::string PropertiesText(const ObjectPlan& object)
{
    std::string text;
    for (size_t j = 0; j < object.mySurfaces.size(); ++j) {
        text += (j == 0 ? "" : "\n") + std::to_string(j + 1) + "\n";
        for (const std::string& line : object.mySurfaces[j].myProperties)
            text += line + "\n";
    }
    return text;
}

void WriteObject(const std::string& root, const std::string& folder, const ObjectPlan& object,
    const std::vector<std::vector<LevelTriangle>>& surfaces, const std::string& comment)
{
    Vandrel::Model model;
    std::vector<std::string> textures;
    for (size_t j = 0; j < object.mySurfaces.size(); ++j) {
        const SurfacePlan& surface = object.mySurfaces[j];
        AddModelSurface(model, surfaces[j]);
        textures.push_back(object.myName + "_" + surface.myName + ".png");
        WritePng(root, folder + "/" + textures.back(), TEXTURE_SIDE, TEXTURE_SIDE, [argb = surface.myArgb](uint32_t x, uint32_t y) {
            const bool border = x == 0 || y == 0 || x == TEXTURE_SIDE - 1 || y == TEXTURE_SIDE - 1;
            return border ? Darker(argb, 3) : argb;
        });
    }
    WriteModel(root, folder + "/" + object.myName + ".extracted.model", model);
    WriteSceneryVisual(root, folder, object.myName, MATERIAL, textures, comment + ": " + object.myName + ".");
    WriteFile(root, folder + "/" + object.myName + ".extracted.properties.txt", PropertiesText(object));
}

// Plain colours drawn as they are, on both sides.
void WriteLevelMaterial(const std::string& root, const std::string& folder)
{
    Vandrel::PassDesc pass;
    pass.myColourBlend = 1; // texture
    pass.myCullMode = 0; // none
    pass.myLightMode = 0; // none
    WriteMaterial(root, folder + "/" + MATERIAL, pass);
}

uint32_t ColourOfMark(const LevelPlan& plan, const char mark)
{
    for (const CellKind& kind : plan.myKinds)
        if (kind.myMark == mark)
            return plan.myObjects.at(kind.myObject).mySurfaces.at(kind.mySurface).myArgb;
    return LAYOUT_DARK;
}

// White at the inner pixels of every cell with one of the layout's marks; elsewhere the cell's
// colour, dimmed, so that the image reads as the map turned about its diagonal.
void WriteLayout(const std::string& root, const std::string& folder, const LevelPlan& plan, const LayoutPlan& layout)
{
    WriteRgbPng(root, folder + "/" + layout.myName + ".png", LAYOUT_SIDE, LAYOUT_SIDE, [&](uint32_t x, uint32_t y) {
        if (x % LAYOUT_PIXELS_PER_CELL == 0 || y % LAYOUT_PIXELS_PER_CELL == 0)
            return LAYOUT_DARK;
        const char mark = plan.myMap[x / LAYOUT_PIXELS_PER_CELL][y / LAYOUT_PIXELS_PER_CELL];
        return layout.myMarks.find(mark) != std::string::npos ? LAYOUT_WHITE : Darker(ColourOfMark(plan, mark), 2);
    });
}

// Each key's line as the defaults file has it, with the level's value.
std::string LevelPrefsText(const LevelPlan& plan)
{
    std::string text = "// The level keys of " + plan.myPath + "; the others keep Config/LevelPrefsDefaults.\n";
    for (const auto& [key, value] : plan.myKeys) {
        const std::vector<PreferenceBlock>& blocks = PreferenceBlocks();
        const auto found = std::find_if(blocks.begin(), blocks.end(),
            [&key](const PreferenceBlock& b) { return b.myFile == PreferenceFile::LEVEL_DEFAULTS && b.myName == key; });
        if (found == blocks.end() || found->myLines.size() != 1)
            THROW_EXCEPTION("Level '%s': no level key '%s'.", plan.myPath.c_str(), key.c_str());
        PreferenceBlock block = *found;
        block.myLines[0].myValue = value;
        text += "\n" + PreferenceBlockText(block);
    }
    return text;
}

} // namespace

void WriteLevel(const std::string& root, const LevelPlan& plan)
{
    const std::string folder = LEVELS_FOLDER + plan.myPath;
    // A level folder is the generator's alone, and the level loads every visual file in it: what
    // an earlier plan wrote there and this one does not is cleared first.
    std::filesystem::remove_all(std::filesystem::path(root) / folder);
    const LevelGeometry geometry = BuildLevelGeometry(plan);
    for (size_t i = 0; i < plan.myObjects.size(); ++i)
        WriteObject(root, folder, plan.myObjects[i], geometry[i], plan.myComment);
    WriteLevelMaterial(root, folder);
    for (const LayoutPlan& layout : plan.myLayouts)
        WriteLayout(root, folder, plan, layout);
    WriteFile(root, folder + "/LevelPrefs.txt", LevelPrefsText(plan));
}

} // namespace InstallGen
