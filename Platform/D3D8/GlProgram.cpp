// The shader pair of the graphics layer. The vertex shader works in the layer's own
// conventions (row vectors, a left-handed camera space with z ahead, depth 0 to 1, pixel
// centres on whole coordinates) and converts to GL's clip space only at its very end.
#include "Platform/D3D8/GlProgram.h"
#include <string>

namespace Platform::D3D8 {

namespace {

const char* const VERTEX_SHADER = R"(
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aDiffuse;
layout(location = 3) in vec4 aSpecular;
layout(location = 4) in vec4 aTexture0;
layout(location = 5) in vec4 aTexture1;
layout(location = 6) in vec4 aTexture2;
layout(location = 7) in vec4 aTexture3;

// Matrices arrive as the layer stores them (rows for row vectors), which GL reads as their
// transposes: M * v here is v * M there.
uniform mat4 uWorldView;
uniform mat4 uProjection;
uniform mat3 uNormalMatrix;
uniform bool uPretransformed;
uniform vec2 uScreen;
uniform float uPixelShift;
uniform vec2 uViewportSize;

uniform bool uLighting;
uniform bool uNormalize;
uniform bool uSpecularEnable;
uniform int uMaterialSource[4];
uniform vec4 uMaterial[4];
uniform float uPower;
uniform vec4 uGlobalAmbient;
uniform int uLightCount;
uniform int uLightType[8];
uniform vec3 uLightPosition[8];
uniform vec3 uLightDirection[8];
uniform vec4 uLightDiffuse[8];
uniform vec4 uLightSpecular[8];
uniform vec4 uLightAmbient[8];
uniform vec4 uLightAttenuation[8];
uniform vec3 uLightSpot[8];

uniform int uFogMode;
uniform bool uRangeFog;
uniform vec2 uFogRange;

uniform int uCoordinateSet[2];
uniform int uCoordinateSize[2];
uniform int uTextureGeneration[2];
uniform int uTransformCount[2];
uniform bool uTransformProjected[2];
uniform mat4 uTextureMatrix[2];

SHADE out vec4 vDiffuse;
SHADE out vec4 vSpecular;
out vec3 vTexture0;
out vec3 vTexture1;
out float vFog;

const int LIGHT_SPOT = 2;
const int LIGHT_DIRECTIONAL = 3;

vec4 Source(int source, vec4 material)
{
    if (source == 1)
        return aDiffuse;
    if (source == 2)
        return aSpecular;
    return material;
}

void Light(vec3 position, vec3 normal, out vec4 diffuse, out vec4 specular)
{
    vec4 materialDiffuse = Source(uMaterialSource[0], uMaterial[0]);
    vec4 materialSpecular = Source(uMaterialSource[1], uMaterial[1]);
    vec4 materialAmbient = Source(uMaterialSource[2], uMaterial[2]);
    vec4 materialEmissive = Source(uMaterialSource[3], uMaterial[3]);
    vec3 ambient = uGlobalAmbient.rgb;
    vec3 diffuseSum = vec3(0.0);
    vec3 specularSum = vec3(0.0);
    vec3 toEye = -normalize(position);
    for (int i = 0; i < uLightCount; ++i) {
        vec3 toLight;
        float scale = 1.0;
        if (uLightType[i] == LIGHT_DIRECTIONAL) {
            toLight = -uLightDirection[i];
        } else {
            vec3 offset = uLightPosition[i] - position;
            float distance = length(offset);
            // Beyond its range a light gives nothing, not even its ambient part.
            if (distance > uLightAttenuation[i].w)
                continue;
            toLight = distance > 0.0 ? offset / distance : vec3(0.0, 0.0, -1.0);
            float denominator = uLightAttenuation[i].x + distance * (uLightAttenuation[i].y + distance * uLightAttenuation[i].z);
            scale = denominator > 0.0 ? 1.0 / denominator : 1.0;
            if (uLightType[i] == LIGHT_SPOT) {
                // Full inside theta, nothing outside phi, falloff power between.
                float rho = dot(-toLight, uLightDirection[i]);
                float inner = uLightSpot[i].x;
                float outer = uLightSpot[i].y;
                if (rho <= outer)
                    scale = 0.0;
                else if (rho <= inner)
                    scale *= pow((rho - outer) / (inner - outer), uLightSpot[i].z);
            }
        }
        ambient += uLightAmbient[i].rgb * scale;
        float nDotL = dot(normal, toLight);
        if (nDotL > 0.0) {
            diffuseSum += uLightDiffuse[i].rgb * (nDotL * scale);
            if (uSpecularEnable) {
                float nDotH = dot(normal, normalize(toEye + toLight));
                if (nDotH > 0.0)
                    specularSum += uLightSpecular[i].rgb * (pow(nDotH, uPower) * scale);
            }
        }
    }
    diffuse = vec4(clamp(materialEmissive.rgb + materialAmbient.rgb * ambient + materialDiffuse.rgb * diffuseSum, 0.0, 1.0),
                   materialDiffuse.a);
    specular = vec4(clamp(materialSpecular.rgb * specularSum, 0.0, 1.0), materialSpecular.a);
}

vec4 CoordinateSet(int set)
{
    if (set == 0)
        return aTexture0;
    if (set == 1)
        return aTexture1;
    if (set == 2)
        return aTexture2;
    return aTexture3;
}

// Sets with fewer than four values take 1 in the first missing place, so that a matrix's
// row after the last value is its translation.
vec4 Padded(vec4 value, int size)
{
    if (size == 1)
        return vec4(value.x, 1.0, 0.0, 0.0);
    if (size == 2)
        return vec4(value.xy, 1.0, 0.0);
    if (size == 3)
        return vec4(value.xyz, 1.0);
    return value;
}

// s, t and the divisor of a stage's coordinates.
vec3 StageCoordinates(int stage, vec3 position, vec3 normal)
{
    int generation = uPretransformed ? 0 : uTextureGeneration[stage];
    vec4 coordinates;
    if (generation == 1)
        coordinates = vec4(normal, 1.0);
    else if (generation == 2)
        coordinates = vec4(position, 1.0);
    else if (generation == 3)
        coordinates = vec4(reflect(normalize(position), normal), 1.0);
    else
        coordinates = Padded(CoordinateSet(uCoordinateSet[stage]), uCoordinateSize[stage]);
    int count = uPretransformed ? 0 : uTransformCount[stage];
    if (count == 0)
        return vec3(coordinates.xy, 1.0);
    vec4 transformed = uTextureMatrix[stage] * coordinates;
    float divisor = uTransformProjected[stage] ? transformed[count - 1] : 1.0;
    return vec3(transformed.x, count >= 2 ? transformed.y : 0.0, divisor);
}

float LinearFog(float distance)
{
    float start = uFogRange.x;
    float end = uFogRange.y;
    if (end <= start)
        return distance < start ? 1.0 : 0.0;
    return clamp((end - distance) / (end - start), 0.0, 1.0);
}

void main()
{
    vec3 position = vec3(0.0);
    vec3 normal = vec3(0.0);
    if (uPretransformed) {
        // Screen pixels of the whole target; w is the reciprocal of the fourth value.
        float w = aPosition.w > 0.0 ? 1.0 / aPosition.w : 1.0;
        vec2 ndc = vec2((aPosition.x + uPixelShift) * uScreen.x - 1.0, 1.0 - (aPosition.y + uPixelShift) * uScreen.y);
        gl_Position = vec4(ndc, 2.0 * aPosition.z - 1.0, 1.0) * w;
        vDiffuse = aDiffuse;
        vSpecular = aSpecular;
    } else {
        vec4 viewPosition = uWorldView * vec4(aPosition.xyz, 1.0);
        position = viewPosition.xyz;
        normal = uNormalMatrix * aNormal;
        if (uNormalize && dot(normal, normal) > 0.0)
            normal = normalize(normal);
        vec4 clip = uProjection * viewPosition;
        // The viewport puts clip -1 on a pixel centre here and on a pixel edge in GL.
        clip.xy += vec2(2.0, -2.0) * uPixelShift / uViewportSize * clip.w;
        clip.z = 2.0 * clip.z - clip.w;
        gl_Position = clip;
        if (uLighting) {
            Light(position, normal, vDiffuse, vSpecular);
        } else {
            vDiffuse = aDiffuse;
            vSpecular = aSpecular;
        }
    }
    if (uFogMode == 1)
        vFog = LinearFog(uRangeFog ? length(position) : position.z);
    else if (uFogMode == 2)
        vFog = aSpecular.a;
    else
        vFog = 1.0;
    vTexture0 = StageCoordinates(0, position, normal);
    vTexture1 = StageCoordinates(1, position, normal);
}
)";

const char* const FRAGMENT_SHADER = R"(
SHADE in vec4 vDiffuse;
SHADE in vec4 vSpecular;
in vec3 vTexture0;
in vec3 vTexture1;
in float vFog;

uniform sampler2D uSampler0;
uniform sampler2D uSampler1;
uniform bool uHasTexture[2];
uniform int uColourOp[2];
uniform int uColourArgument[4];
uniform int uAlphaOp[2];
uniform int uAlphaArgument[4];
uniform vec4 uTextureFactor;
uniform bool uSpecularAdd;
uniform bool uFogEnable;
uniform vec3 uFogColour;
uniform bool uAlphaTest;
uniform int uAlphaFunction;
uniform int uAlphaReference;

out vec4 oColour;

const int OP_DISABLE = 1;

vec4 Argument(int code, vec4 current, vec4 texel)
{
    int which = code & 15;
    vec4 value = current;
    if (which == 0)
        value = vDiffuse;
    else if (which == 2)
        value = texel;
    else if (which == 3)
        value = uTextureFactor;
    else if (which == 4)
        value = vSpecular;
    if ((code & 16) != 0)
        value = vec4(1.0) - value;
    if ((code & 32) != 0)
        value = value.aaaa;
    return value;
}

vec4 Operate(int op, vec4 first, vec4 second, vec4 current)
{
    if (op == 2)
        return first;
    if (op == 3)
        return second;
    if (op == 4)
        return first * second;
    if (op == 5)
        return clamp(2.0 * first * second, 0.0, 1.0);
    if (op == 7)
        return clamp(first + second, 0.0, 1.0);
    if (op == 10)
        return clamp(first - second, 0.0, 1.0);
    return current;
}

// One stage: its colour and alpha operations over the current value.
vec4 Stage(int stage, vec4 current, vec4 texel)
{
    vec3 colour = Operate(uColourOp[stage], Argument(uColourArgument[2 * stage], current, texel),
                          Argument(uColourArgument[2 * stage + 1], current, texel), current).rgb;
    float alpha = current.a;
    if (uAlphaOp[stage] != OP_DISABLE)
        alpha = Operate(uAlphaOp[stage], Argument(uAlphaArgument[2 * stage], current, texel),
                        Argument(uAlphaArgument[2 * stage + 1], current, texel), current).a;
    return vec4(colour, alpha);
}

bool Compare(int function, int value, int reference)
{
    if (function == 1)
        return false;
    if (function == 2)
        return value < reference;
    if (function == 3)
        return value == reference;
    if (function == 4)
        return value <= reference;
    if (function == 5)
        return value > reference;
    if (function == 6)
        return value != reference;
    if (function == 7)
        return value >= reference;
    return true;
}

void main()
{
    // A stage without a texture reads opaque white.
    vec4 texel0 = uHasTexture[0] ? textureProj(uSampler0, vTexture0) : vec4(1.0);
    vec4 texel1 = uHasTexture[1] ? textureProj(uSampler1, vTexture1) : vec4(1.0);
    // A disabled stage ends the cascade.
    vec4 current = vDiffuse;
    if (uColourOp[0] != OP_DISABLE) {
        current = Stage(0, current, texel0);
        if (uColourOp[1] != OP_DISABLE)
            current = Stage(1, current, texel1);
    }
    if (uSpecularAdd)
        current.rgb = min(current.rgb + vSpecular.rgb, vec3(1.0));
    if (uFogEnable)
        current.rgb = mix(uFogColour, current.rgb, clamp(vFog, 0.0, 1.0));
    if (uAlphaTest && !Compare(uAlphaFunction, int(floor(current.a * 255.0 + 0.5)), uAlphaReference))
        discard;
    oColour = current;
}
)";

GLuint Compile(const GlFunctions& gl, GLenum kind, const char* body, bool flat)
{
    const std::string source =
        std::string("#version 330 core\n#define SHADE ") + (flat ? "flat" : "") + "\n" + body;
    const char* text = source.c_str();
    const GLuint shader = gl.glCreateShader(kind);
    gl.glShaderSource(shader, 1, &text, nullptr);
    gl.glCompileShader(shader);
    GLint compiled = GL_FALSE;
    gl.glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        char log[2048] = {};
        gl.glGetShaderInfoLog(shader, sizeof log - 1, nullptr, log);
        SDL_Log("Graphics layer shader: %s", log);
        gl.glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

std::unique_ptr<GlProgram> GlProgram::Create(GlContext& context, bool flat)
{
    context.Use();
    const GlFunctions& gl = context.Gl();
    const GLuint vertex = Compile(gl, GL_VERTEX_SHADER, VERTEX_SHADER, flat);
    const GLuint fragment = Compile(gl, GL_FRAGMENT_SHADER, FRAGMENT_SHADER, flat);
    if (!vertex || !fragment) {
        gl.glDeleteShader(vertex);
        gl.glDeleteShader(fragment);
        return nullptr;
    }
    const GLuint id = gl.glCreateProgram();
    gl.glAttachShader(id, vertex);
    gl.glAttachShader(id, fragment);
    gl.glLinkProgram(id);
    gl.glDeleteShader(vertex);
    gl.glDeleteShader(fragment);
    std::unique_ptr<GlProgram> program(new GlProgram(context, id));
    GLint linked = GL_FALSE;
    gl.glGetProgramiv(id, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        char log[2048] = {};
        gl.glGetProgramInfoLog(id, sizeof log - 1, nullptr, log);
        SDL_Log("Graphics layer program: %s", log);
        return nullptr;
    }
    GlUniforms& u = program->myUniforms;
    const auto at = [&](const char* name) { return gl.glGetUniformLocation(id, name); };
    u.myWorldView = at("uWorldView");
    u.myProjection = at("uProjection");
    u.myNormalMatrix = at("uNormalMatrix");
    u.myPretransformed = at("uPretransformed");
    u.myScreen = at("uScreen");
    u.myPixelShift = at("uPixelShift");
    u.myViewportSize = at("uViewportSize");
    u.myLighting = at("uLighting");
    u.myNormalize = at("uNormalize");
    u.mySpecularEnable = at("uSpecularEnable");
    u.myMaterialSource = at("uMaterialSource");
    u.myMaterial = at("uMaterial");
    u.myPower = at("uPower");
    u.myGlobalAmbient = at("uGlobalAmbient");
    u.myLightCount = at("uLightCount");
    u.myLightType = at("uLightType");
    u.myLightPosition = at("uLightPosition");
    u.myLightDirection = at("uLightDirection");
    u.myLightDiffuse = at("uLightDiffuse");
    u.myLightSpecular = at("uLightSpecular");
    u.myLightAmbient = at("uLightAmbient");
    u.myLightAttenuation = at("uLightAttenuation");
    u.myLightSpot = at("uLightSpot");
    u.myFogMode = at("uFogMode");
    u.myRangeFog = at("uRangeFog");
    u.myFogRange = at("uFogRange");
    u.myCoordinateSet = at("uCoordinateSet");
    u.myCoordinateSize = at("uCoordinateSize");
    u.myTextureGeneration = at("uTextureGeneration");
    u.myTransformCount = at("uTransformCount");
    u.myTransformProjected = at("uTransformProjected");
    u.myTextureMatrix = at("uTextureMatrix");
    u.myHasTexture = at("uHasTexture");
    u.myColourOp = at("uColourOp");
    u.myColourArgument = at("uColourArgument");
    u.myAlphaOp = at("uAlphaOp");
    u.myAlphaArgument = at("uAlphaArgument");
    u.myTextureFactor = at("uTextureFactor");
    u.mySpecularAdd = at("uSpecularAdd");
    u.myFogEnable = at("uFogEnable");
    u.myFogColour = at("uFogColour");
    u.myAlphaTest = at("uAlphaTest");
    u.myAlphaFunction = at("uAlphaFunction");
    u.myAlphaReference = at("uAlphaReference");
    gl.glUseProgram(id);
    gl.glUniform1i(at("uSampler0"), 0);
    gl.glUniform1i(at("uSampler1"), 1);
    return program;
}

GlProgram::~GlProgram()
{
    myContext.Use();
    myContext.Gl().glDeleteProgram(myId);
}

} // namespace Platform::D3D8
