// Loading a .x model: a skinned mesh of 5,000 vertices on two materials with 30 bones in a chain
// of frames and an animation set of 30 animations with rotation, position and scale keys, in
// text. Measures our reader alone, then the scene loader with its controllers, in bytes per
// second of the file; and the engine model built from the loaded mesh, in vertices per second.
#include "Platform/XFile/XFileReader.h"
#include "Technology/Code/Vandrel/XTranslator/XLoader.h"
#include "Technology/Code/Vandrel/XTranslator/XModelBuild.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

constexpr int SIDE = 71; // 71 x 71 = 5,041 vertices
constexpr int BONES = 30;
// These are the keys of each kind in each animation, so 30 bones with 3 kinds of 30 keys put 2,700
// keys in the file.
constexpr int KEYS = 30;

std::string Number(const float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", value);
    return text;
}

// The mesh is a flat grid at z 0 whose vertices are numbered row by row, so vertex i lies at
// column i % SIDE and row i / SIDE: vertex 72 is at (1, 1). Faces, texture coordinates and
// materials all rely on this numbering.
std::string Mesh()
{
    const int vertices = SIDE * SIDE;
    // A grid of 71 x 71 vertices has 70 x 70 quads of two triangles, 9,800 in all. The count is
    // written ahead of the list, so it must match what the loops produce.
    const int faces = 2 * (SIDE - 1) * (SIDE - 1);
    std::string text = "Mesh Skin {\n" + std::to_string(vertices) + ";\n";
    for (int i = 0; i < vertices; ++i)
        text += Number(static_cast<float>(i % SIDE)) + ";" + Number(static_cast<float>(i / SIDE)) + ";0.000000;" + (i + 1 < vertices ? ",\n" : ";\n");
    text += std::to_string(faces) + ";\n";
    int written = 0;
    for (int y = 0; y + 1 < SIDE; ++y)
        for (int x = 0; x + 1 < SIDE; ++x) {
            const int a = y * SIDE + x;
            // The two triangles share the diagonal from a + 1 to a + SIDE: quad 0 becomes 0,1,71
            // and 1,72,71. The counter runs across both loops, so only the very last triangle
            // closes the list with a semicolon.
            for (const auto& face : {std::to_string(a) + "," + std::to_string(a + 1) + "," + std::to_string(a + SIDE),
                     std::to_string(a + 1) + "," + std::to_string(a + SIDE + 1) + "," + std::to_string(a + SIDE)})
                text += "3;" + face + ";" + (++written < faces ? ",\n" : ";\n");
        }
    text += "MeshNormals {\n" + std::to_string(vertices) + ";\n";
    for (int i = 0; i < vertices; ++i)
        text += std::string("0.000000;0.000000;1.000000;") + (i + 1 < vertices ? ",\n" : ";\n");
    text += "0;;\n}\nMeshTextureCoords {\n" + std::to_string(vertices) + ";\n";
    for (int i = 0; i < vertices; ++i)
        text += Number(static_cast<float>(i % SIDE) / SIDE) + ";" + Number(static_cast<float>(i / SIDE) / SIDE) + (i + 1 < vertices ? ";,\n" : ";;\n");
    // Alternate rows of quads on the two materials, so that the row vertices are on both surfaces.
    text += "}\nMeshMaterialList { 2; " + std::to_string(faces) + ";\n";
    // A row of quads holds 140 triangles, so faces 0 to 139 take material 0, faces 140 to 279
    // material 1, and so on, 4,900 faces each.
    for (int f = 0; f < faces; ++f)
        text += std::to_string(f / (2 * (SIDE - 1)) % 2) + (f + 1 < faces ? "," : ";;\n");
    text += "Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; }\nMaterial { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; }\n}\n";
    text += "XSkinMeshHeader { 2; 4; " + std::to_string(BONES) + "; }\n";
    for (int b = 0; b < BONES; ++b) {
        std::string indices;
        std::string weights;
        int count = 0;
        // Stepping by BONES gives each vertex to exactly one bone, i % BONES, at full weight. Bone
        // 0 gets 169 vertices (0, 30, ... 5040) and the others 168. The lists are gathered first
        // because the count stands before them in the text.
        for (int i = b; i < vertices; i += BONES) {
            if (count > 0) {
                indices += ',';
                weights += ',';
            }
            indices += std::to_string(i);
            weights += "1.000000";
            ++count;
        }
        text += std::string("SkinWeights { \"bone") + std::to_string(b) + "\"; " + std::to_string(count) + "; " + indices + "; "
            + weights + "; 1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;; }\n";
    }
    return text + "}\n";
}

std::string Model()
{
    std::string text = "xof 0303txt 0032\nFrame Model {\n" + Mesh();
    // Each bone's frame is left open so that the next one nests inside it; the run of BONES braces
    // after the loop closes them all. Each is moved by 1 along y from its parent, which puts the
    // last bone 30 above the model's frame.
    for (int b = 0; b < BONES; ++b)
        text += "Frame bone" + std::to_string(b) + " { FrameTransformMatrix { 1,0,0,0,0,1,0,0,0,0,1,0,0,1,0,1;; }\n";
    text += std::string(BONES, '}') + "\n}\nAnimationSet Walk {\n";
    for (int b = 0; b < BONES; ++b) {
        text += "Animation { { bone" + std::to_string(b) + " }\n";
        // In the .x format kind 0 is rotation, 1 scale and 2 position. A rotation key has four
        // values, here the identity quaternion with w first, and the others have three. Key times
        // run from 0 to 4640 in steps of 160.
        for (const int type : {0, 1, 2}) {
            text += "AnimationKey { " + std::to_string(type) + "; " + std::to_string(KEYS) + ";\n";
            for (int k = 0; k < KEYS; ++k) {
                const std::string values = type == 0 ? "4; 1.000000,0.000000,0.000000,0.000000" : "3; 0.100000,0.200000,0.300000";
                text += std::to_string(k * 160) + "; " + values + ";;" + (k + 1 < KEYS ? ",\n" : ";\n");
            }
            text += "}\n";
        }
        text += "}\n";
    }
    return text + "}\n";
}

const std::string& File()
{
    // The text is built on the first call and kept until the program ends. The benchmarks fetch it
    // before their timed loops, so building it is not measured and they all read the same bytes.
    static const std::string file = Model();
    return file;
}

void Reader(benchmark::State& state)
{
    Platform::XFile::Reader reader;
    reader.RegisterTemplates(Platform::XFile::StandardTemplates().data(), Platform::XFile::StandardTemplates().size());
    reader.RegisterTemplates(Platform::XFile::SkinningTemplates().data(), Platform::XFile::SkinningTemplates().size());
    const std::string& file = File();
    for (auto _ : state) {
        // The enumeration is made and destroyed in every pass, so its release is timed too, while
        // the reader and its templates are shared by all passes.
        std::unique_ptr<Platform::XFile::EnumObject> enumeration;
        reader.CreateEnumObject(file.data(), file.size(), enumeration);
        const Platform::XFile::DataObject* object = nullptr;
        if (enumeration->GetNextDataObject(object) != Platform::XFile::OK)
            state.SkipWithError(enumeration->GetError().c_str());
        benchmark::DoNotOptimize(object);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
}
BENCHMARK(Reader)->Unit(benchmark::kMillisecond);

void LoaderAndControllers(benchmark::State& state)
{
    const std::string& file = File();
    for (auto _ : state) {
        XLoader loader;
        loader.LoadFromMemory(file.data(), file.size(), "assets/model.x", XLoader::LOAD_MESHES | XLoader::LOAD_ANIMATIONS);
        std::vector<AnimSystem::Controller*> controllers;
        loader.BuildControllers(controllers);
        // One animation set must give one controller with an element for each bone. The size is
        // tested first, so that an empty list is never indexed.
        if (controllers.size() != 1 || controllers[0]->GetElements().size() != BONES)
            state.SkipWithError("the model did not load whole");
        // The controllers come back as raw pointers and are deleted here, inside the timed pass;
        // otherwise each pass would leave its own behind.
        for (AnimSystem::Controller* controller : controllers)
            delete controller;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
}
BENCHMARK(LoaderAndControllers)->Unit(benchmark::kMillisecond);

void ModelBuild(benchmark::State& state)
{
    const std::string& file = File();
    XLoader loader;
    loader.LoadFromMemory(file.data(), file.size(), "assets/model.x", XLoader::LOAD_MESHES);
    // The mesh is a reference reached through the loader, so the loader must stay alive for the
    // whole loop. Loading happens once, outside the timing.
    const XFile::XMesh& mesh = *loader.GetRootFrame(0)->GetMesh();
    for (auto _ : state) {
        const XFile::XModelParts parts = XFile::BuildModel(mesh);
        // The face list uses two materials, so a whole model has one surface for each.
        if (parts.mySurfaces.size() != 2)
            state.SkipWithError("the model did not build whole");
        benchmark::DoNotOptimize(parts.myModel.get());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * mesh.GetPositions().size()));
}
BENCHMARK(ModelBuild)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
