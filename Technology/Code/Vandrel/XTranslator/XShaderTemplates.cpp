// Our own .x templates: extended material lists, per-face physics and the two shaders.
#include "Technology/Code/Vandrel/XTranslator/XLoader.h"

namespace {

// Holds the template declarations as one text-format .x source and hands them out as a view. The
// text has static storage, so the view stays valid for the whole run.
const char SHADER_TEMPLATES[] = R"(xof 0303txt 0032
template ExMaterialList {
  <95E42CEA-041A-44fb-8A8F-BD40C4839FE6>
  DWORD nMaterials;
  [...]
}
template PerFacePhysics {
  <F7294A71-B36C-4439-A94B-30F21838693D>
  DWORD nFaces;
  array DWORD PhysicType[nFaces];
}
template TerrainShader {
  <57950CFE-B43A-477c-892B-F37BD3710092>
  DWORD Flags;
  DWORD nTextureMaps;
  DWORD nAlphaMaps;
  DWORD nBumpMaps;
  [...]
}
template D3DSimpleShader {
  <734F15E9-7D25-45cd-84FA-4994FC0906DE>
  ColorRGBA Diffuse;
  ColorRGBA Ambient;
  ColorRGBA Specular;
  ColorRGBA Emissive;
  FLOAT Power;
  [TextureFilename]
}
)";

} // namespace

std::string_view ShaderTemplates()
{
    // The length leaves out the literal's closing zero byte, so a reader of the view sees template
    // text only.
    return {SHADER_TEMPLATES, sizeof SHADER_TEMPLATES - 1};
}
