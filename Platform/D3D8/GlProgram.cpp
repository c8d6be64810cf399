// The shader programs of the graphics layer. The vertex shader works in the layer's own
// conventions (row vectors, a left-handed camera space with z ahead, depth 0 to 1, pixel
// centres on whole coordinates) and converts to GL's clip space only at its very end. The
// switches (names starting with k) are constants of the program's key, so the compiler drops
// every branch the key does not take.
#include "Platform/D3D8/GlProgram.h"
#include <algorithm>
#include <iterator>
#include <string>
#include <type_traits>

namespace Platform::D3D8 {

namespace {

// Turns a program key into a linked GL program and feeds its uniforms. Create writes the key out
// as GLSL constants with Preamble, puts that text before both shader bodies, compiles and links
// them, then finds the uniform locations through UNIFORMS. Afterwards Set sends values by
// GlUniform index, and Changed compares them with the copy in mySent so that a repeated value
// costs no GL call. Set writes to whichever program is in use, so the caller must have put this
// one in use. The text below has no version line and compiles only behind the preamble.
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
uniform vec2 uScreen;
uniform vec2 uViewportSize;

uniform vec4 uMaterial[4];
uniform float uPower;
uniform vec4 uGlobalAmbient;
uniform vec3 uLightPosition[8];
uniform vec3 uLightDirection[8];
uniform vec4 uLightDiffuse[8];
uniform vec4 uLightSpecular[8];
uniform vec4 uLightAmbient[8];
uniform vec4 uLightAttenuation[8];
uniform vec3 uLightSpot[8];

uniform vec2 uFogRange;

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
    vec4 materialDiffuse = Source(kMaterialSource[0], uMaterial[0]);
    vec4 materialSpecular = Source(kMaterialSource[1], uMaterial[1]);
    vec4 materialAmbient = Source(kMaterialSource[2], uMaterial[2]);
    vec4 materialEmissive = Source(kMaterialSource[3], uMaterial[3]);
    vec3 ambient = uGlobalAmbient.rgb;
    vec3 diffuseSum = vec3(0.0);
    vec3 specularSum = vec3(0.0);
    vec3 toEye = -normalize(position);
    for (int i = 0; i < kLightCount; ++i) {
        vec3 toLight;
        float scale = 1.0;
        if (kLightType[i] == LIGHT_DIRECTIONAL) {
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
            if (kLightType[i] == LIGHT_SPOT) {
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
            if (kSpecularLight) {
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
    int generation = kPretransformed ? 0 : kTextureGeneration[stage];
    vec4 coordinates;
    if (generation == 1)
        coordinates = vec4(normal, 1.0);
    else if (generation == 2)
        coordinates = vec4(position, 1.0);
    else if (generation == 3)
        coordinates = vec4(reflect(normalize(position), normal), 1.0);
    else
        coordinates = Padded(CoordinateSet(kCoordinateSet[stage]), kCoordinateSize[stage]);
    int count = kPretransformed ? 0 : kTransformCount[stage];
    if (count == 0)
        return vec3(coordinates.xy, 1.0);
    vec4 transformed = uTextureMatrix[stage] * coordinates;
    float divisor = kTransformProjected[stage] ? transformed[count - 1] : 1.0;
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
    if (kPretransformed) {
        // Screen pixels of the whole target; w is the reciprocal of the fourth value.
        float w = aPosition.w > 0.0 ? 1.0 / aPosition.w : 1.0;
        vec2 ndc = vec2((aPosition.x + kPixelShift) * uScreen.x - 1.0, 1.0 - (aPosition.y + kPixelShift) * uScreen.y);
        gl_Position = vec4(ndc, 2.0 * aPosition.z - 1.0, 1.0) * w;
        vDiffuse = aDiffuse;
        vSpecular = aSpecular;
    } else {
        vec4 viewPosition = uWorldView * vec4(aPosition.xyz, 1.0);
        position = viewPosition.xyz;
        normal = uNormalMatrix * aNormal;
        if (kNormalize && dot(normal, normal) > 0.0)
            normal = normalize(normal);
        vec4 clip = uProjection * viewPosition;
        // The viewport puts clip -1 on a pixel centre here and on a pixel edge in GL.
        clip.xy += vec2(2.0, -2.0) * kPixelShift / uViewportSize * clip.w;
        clip.z = 2.0 * clip.z - clip.w;
        gl_Position = clip;
        if (kLighting) {
            Light(position, normal, vDiffuse, vSpecular);
        } else {
            vDiffuse = aDiffuse;
            vSpecular = aSpecular;
        }
    }
    if (kFogMode == 1)
        vFog = LinearFog(kRangeFog ? length(position) : position.z);
    else if (kFogMode == 2)
        vFog = aSpecular.a;
    else
        vFog = 1.0;
    vTexture0 = StageCoordinates(0, position, normal);
    vTexture1 = StageCoordinates(1, position, normal);
}
)";

// Runs the stages first, then adds specular, blends fog and tests alpha last, so the test sees the
// alpha the stages produced. In an argument code the low four bits pick the source, 16 inverts it
// and 32 then spreads its alpha over all channels: 18 is 2 + 16, one minus the texel. Alpha is
// rounded to a whole number from 0 to 255 before it meets the integer reference: 0.5 gives
// floor(127.5 + 0.5) = 128. The inputs must match the vertex shader's outputs in name, type and
// SHADE.
const char* const FRAGMENT_SHADER = R"(
SHADE in vec4 vDiffuse;
SHADE in vec4 vSpecular;
in vec3 vTexture0;
in vec3 vTexture1;
in float vFog;

uniform sampler2D uSampler0;
uniform sampler2D uSampler1;
uniform vec4 uTextureFactor;
uniform vec3 uFogColour;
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
    vec3 colour = Operate(kColourOp[stage], Argument(kColourArgument[2 * stage], current, texel),
                          Argument(kColourArgument[2 * stage + 1], current, texel), current).rgb;
    float alpha = current.a;
    if (kAlphaOp[stage] != OP_DISABLE)
        alpha = Operate(kAlphaOp[stage], Argument(kAlphaArgument[2 * stage], current, texel),
                        Argument(kAlphaArgument[2 * stage + 1], current, texel), current).a;
    return vec4(colour, alpha);
}

vec4 Texel(int stage, sampler2D sampler, vec3 coordinates)
{
    if (!kHasTexture[stage])
        return vec4(1.0);
    return kProjectedTexel[stage] ? textureProj(sampler, coordinates) : texture(sampler, coordinates.xy);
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
    // A stage without a texture reads opaque white; unprojected coordinates divide by 1.
    vec4 texel0 = Texel(0, uSampler0, vTexture0);
    vec4 texel1 = Texel(1, uSampler1, vTexture1);
    // A disabled stage ends the cascade.
    vec4 current = vDiffuse;
    if (kColourOp[0] != OP_DISABLE) {
        current = Stage(0, current, texel0);
        if (kColourOp[1] != OP_DISABLE)
            current = Stage(1, current, texel1);
    }
    if (kSpecularAdd)
        current.rgb = min(current.rgb + vSpecular.rgb, vec3(1.0));
    if (kFogEnable)
        current.rgb = mix(uFogColour, current.rgb, clamp(vFog, 0.0, 1.0));
    if (kAlphaTest && !Compare(kAlphaFunction, int(floor(current.a * 255.0 + 0.5)), uAlphaReference))
        discard;
    oColour = current;
}
)";


// Ties a GlUniform value to its name in the shaders and to the GL call that uploads it. The type
// here must agree with the declaration in the shader text, since GL rejects an upload of another
// type.
struct UniformInfo {
    const char* myName;
    // Chooses the upload call in the float form of Set. For an array uniform this is the type of
    // one element.
    GLenum myType;
    // Values in one array element, not in the whole uniform. Set multiplies it by the count to
    // know how much to compare and store.
    int myComponents;
};

// In GlUniform's order.
constexpr UniformInfo UNIFORMS[] = {
    {"uWorldView", GL_FLOAT_MAT4, 16},    {"uProjection", GL_FLOAT_MAT4, 16},
    {"uNormalMatrix", GL_FLOAT_MAT3, 9},  {"uScreen", GL_FLOAT_VEC2, 2},
    {"uViewportSize", GL_FLOAT_VEC2, 2},  {"uMaterial", GL_FLOAT_VEC4, 4},
    {"uPower", GL_FLOAT, 1},              {"uGlobalAmbient", GL_FLOAT_VEC4, 4},
    {"uLightPosition", GL_FLOAT_VEC3, 3}, {"uLightDirection", GL_FLOAT_VEC3, 3},
    {"uLightDiffuse", GL_FLOAT_VEC4, 4},  {"uLightSpecular", GL_FLOAT_VEC4, 4},
    {"uLightAmbient", GL_FLOAT_VEC4, 4},  {"uLightAttenuation", GL_FLOAT_VEC4, 4},
    {"uLightSpot", GL_FLOAT_VEC3, 3},     {"uFogRange", GL_FLOAT_VEC2, 2},
    {"uTextureMatrix", GL_FLOAT_MAT4, 16}, {"uTextureFactor", GL_FLOAT_VEC4, 4},
    {"uFogColour", GL_FLOAT_VEC3, 3},     {"uAlphaReference", GL_INT, 1},
};
// This checks the number of entries, not their order. Create and Set both index the table by enum
// value, so a new uniform must go in the same place in both lists.
static_assert(std::size(UNIFORMS) == static_cast<size_t>(GlUniform::COUNT));

// Writes a GLSL array constant. For the type int, the name kColourOp and the values 4 and 1 the
// line is: const int kColourOp[2] = int[2](4, 1);
template <class Value, size_t N>
std::string Constant(const char* type, const char* name, const std::array<Value, N>& values)
{
    std::string text = std::string("const ") + type + " " + name + "[" + std::to_string(N) + "] = " + type + "[" +
                       std::to_string(N) + "](";
    for (size_t i = 0; i < N; ++i) {
        // std::to_string would print a bool as 1 or 0, and GLSL does not convert a number to bool
        // inside an array constructor, so the words are written out.
        if constexpr (std::is_same_v<Value, bool>)
            text += values[i] ? "true" : "false";
        else
            text += std::to_string(values[i]);
        // The last value closes the constructor and the statement; the newline keeps the next
        // constant on a line of its own.
        text += i + 1 < N ? ", " : ");\n";
    }
    return text;
}

std::string Constant(const char* name, bool value)
{
    return std::string("const bool ") + name + " = " + (value ? "true" : "false") + ";\n";
}

// Unsigned 32-bit values must be cast to int by the caller: they convert equally well to int and
// to bool, so the call would be ambiguous between this overload and the one above.
std::string Constant(const char* name, int value)
{
    return std::string("const int ") + name + " = " + std::to_string(value) + ";\n";
}

// Widens the key's byte fields to int for Constant. The result has the same length N as the
// source, so the copy fills the whole uninitialised array.
template <size_t N>
std::array<int, N> Ints(const std::array<uint8_t, N>& values)
{
    std::array<int, N> ints;
    std::copy(values.begin(), values.end(), ints.begin());
    return ints;
}

// The 32-bit fields go to a signed 64-bit type, which holds every uint32_t value unchanged, so
// none turns negative in the shader text.
template <size_t N>
std::array<int64_t, N> Ints(const std::array<uint32_t, N>& values)
{
    std::array<int64_t, N> ints;
    std::copy(values.begin(), values.end(), ints.begin());
    return ints;
}

// The key as the constants both shaders read.
std::string Preamble(const GlProgramKey& key)
{
    // Tells the fragment shader where a real division is needed. StageCoordinates gives a divisor
    // of 1 for pretransformed vertices and for a transform count of 0, so those stages use the
    // plain lookup even when the key has the projected flag set.
    std::array<bool, GlProgramKey::STAGES> projected;
    for (int stage = 0; stage < GlProgramKey::STAGES; ++stage)
        projected[stage] = !key.myPretransformed && key.myTransformCount[stage] > 0 && key.myTransformProjected[stage];
    // The version line has to open the source, ahead of every constant. SHADE becomes flat or
    // nothing for both shaders alike, so their colour varyings agree. Each constant's name must
    // match its use in the shader bodies; one left out here stops them compiling.
    return std::string("#version 330 core\n#define SHADE ") + (key.myFlat ? "flat" : "") + "\n" +
           // 63 / 128 pixels from the layer's pixel centres (on whole coordinates) to GL's (on
           // halves), a little short of a half so that an edge through a pixel centre keeps
           // the pixel on its left and top sides and drops it on the right and bottom ones.
           "const float kPixelShift = 0.4921875;\n" + Constant("kPretransformed", key.myPretransformed) +
           Constant("kLighting", key.myLighting) + Constant("kNormalize", key.myNormalize) +
           Constant("kSpecularLight", key.mySpecularLight) +
           Constant("int", "kMaterialSource", Ints(key.myMaterialSource)) +
           Constant("kLightCount", static_cast<int>(key.myLightCount)) +
           Constant("int", "kLightType", Ints(key.myLightType)) + Constant("kFogMode", static_cast<int>(key.myFogMode)) +
           Constant("kRangeFog", key.myRangeFog) + Constant("int", "kCoordinateSet", Ints(key.myCoordinateSet)) +
           Constant("int", "kCoordinateSize", Ints(key.myCoordinateSize)) +
           Constant("int", "kTextureGeneration", Ints(key.myTextureGeneration)) +
           Constant("int", "kTransformCount", Ints(key.myTransformCount)) +
           Constant("bool", "kTransformProjected", key.myTransformProjected) +
           Constant("bool", "kProjectedTexel", projected) + Constant("bool", "kHasTexture", key.myHasTexture) +
           Constant("int", "kColourOp", Ints(key.myColourOp)) +
           Constant("int", "kColourArgument", Ints(key.myColourArgument)) +
           Constant("int", "kAlphaOp", Ints(key.myAlphaOp)) + Constant("int", "kAlphaArgument", Ints(key.myAlphaArgument)) +
           Constant("kSpecularAdd", key.mySpecularAdd) + Constant("kFogEnable", key.myFogEnable) +
           Constant("kAlphaTest", key.myAlphaTest) + Constant("kAlphaFunction", static_cast<int>(key.myAlphaFunction));
}

// Returns the shader's name, which the caller must delete, or 0 after logging the driver's
// message. GL never gives a real shader the name 0, so it can stand for failure.
GLuint Compile(const GlFunctions& gl, GLenum kind, const std::string& preamble, const char* body)
{
    const std::string source = preamble + body;
    // Points into source, which therefore has to live until glShaderSource has taken its copy.
    const char* text = source.c_str();
    const GLuint shader = gl.glCreateShader(kind);
    // A null length array tells GL that the text ends at its zero byte.
    gl.glShaderSource(shader, 1, &text, nullptr);
    gl.glCompileShader(shader);
    GLint compiled = GL_FALSE;
    gl.glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        // The buffer starts zeroed and its last byte is never offered to GL, so the log is
        // terminated even if the driver writes nothing or cuts a long message.
        char log[2048] = {};
        gl.glGetShaderInfoLog(shader, sizeof log - 1, nullptr, log);
        SDL_Log("Graphics layer shader: %s", log);
        gl.glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

// Returns null if either shader fails to compile or the pair fails to link, with the reason logged
// and the GL objects released. On success the new program is left in use, so a caller that keeps
// track of the current program must take that into account.
std::unique_ptr<GlProgram> GlProgram::Create(GlContext& context, const GlProgramKey& key)
{
    // The shaders and the program are created in whichever context is current, so this has to come
    // before the first GL call.
    context.Use();
    const GlFunctions& gl = context.Gl();
    const std::string preamble = Preamble(key);
    const GLuint vertex = Compile(gl, GL_VERTEX_SHADER, preamble, VERTEX_SHADER);
    // Compiled even if the vertex shader failed, so that one attempt logs the errors of both.
    const GLuint fragment = Compile(gl, GL_FRAGMENT_SHADER, preamble, FRAGMENT_SHADER);
    if (!vertex || !fragment) {
        // One of the two names may be 0 here; GL ignores the deletion of 0, so no separate test is
        // needed.
        gl.glDeleteShader(vertex);
        gl.glDeleteShader(fragment);
        return nullptr;
    }
    const GLuint id = gl.glCreateProgram();
    gl.glAttachShader(id, vertex);
    gl.glAttachShader(id, fragment);
    gl.glLinkProgram(id);
    // The shaders are still attached, so GL only marks them now and frees them together with the
    // program.
    gl.glDeleteShader(vertex);
    gl.glDeleteShader(fragment);
    // The object owns the program name before the link is checked, so the early return below
    // deletes it through the destructor.
    std::unique_ptr<GlProgram> program(new GlProgram(context, id));
    GLint linked = GL_FALSE;
    gl.glGetProgramiv(id, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        char log[2048] = {};
        gl.glGetProgramInfoLog(id, sizeof log - 1, nullptr, log);
        SDL_Log("Graphics layer program: %s", log);
        return nullptr;
    }
    // A uniform the compiler dropped gets location -1, as the light arrays do when the key has
    // lighting off. That is normal, and Set skips such uniforms.
    for (size_t i = 0; i < std::size(UNIFORMS); ++i)
        program->myLocations[i] = gl.glGetUniformLocation(id, UNIFORMS[i].myName);
    // glUniform calls act on the program in use, so it must be bound before the samplers are set.
    gl.glUseProgram(id);
    // Texture units are fixed for the program's life: stage 0 reads unit 0 and stage 1 reads unit
    // 1. The samplers are set only here, so they have no entry in UNIFORMS.
    gl.glUniform1i(gl.glGetUniformLocation(id, "uSampler0"), 0);
    gl.glUniform1i(gl.glGetUniformLocation(id, "uSampler1"), 1);
    return program;
}

// Makes the context current first, because the program's name means something only there. The
// context must therefore outlive its programs.
GlProgram::~GlProgram()
{
    myContext.Use();
    myContext.Gl().glDeleteProgram(myId);
}

// Records the values as well as comparing them: after true the caller has to upload, or the copy
// no longer tells what the program holds. Before the first upload the copy is empty, so the first
// values are always sent, even zeros.
bool GlProgram::Changed(GlUniform uniform, const float* values, size_t size)
{
    std::vector<float>& sent = mySent[static_cast<size_t>(uniform)];
    // Only the leading values are compared. After 8 vec4 lights (32 floats), a call with 2 lights
    // looks at the first 8 floats and leaves the rest alone.
    if (sent.size() >= size && std::equal(values, values + size, sent.begin()))
        return false;
    // The copy grows and never shrinks, because a shorter upload leaves the later array elements
    // in the program as they were.
    if (sent.size() < size)
        sent.resize(size);
    std::copy(values, values + size, sent.begin());
    return true;
}

// The count is in array elements, not floats: 3 lights of uLightPosition take 3 * 3 = 9 floats,
// and the caller's array must hold that many.
void GlProgram::Set(GlUniform uniform, int count, const float* values)
{
    const size_t index = static_cast<size_t>(uniform);
    const GLint location = myLocations[index];
    const UniformInfo& info = UNIFORMS[index];
    // Changed comes last because it stores what it is given. If it ran before the other tests,
    // values that are never uploaded would be recorded as sent.
    if (location < 0 || count <= 0 || !Changed(uniform, values, static_cast<size_t>(info.myComponents * count)))
        return;
    const GlFunctions& gl = myContext.Gl();
    switch (info.myType) {
    case GL_FLOAT_MAT4:
        // No transpose is asked for: GL takes each stored row as a column, and the vertex shader's
        // matrix-on-the-left products count on that.
        gl.glUniformMatrix4fv(location, count, GL_FALSE, values);
        break;
    case GL_FLOAT_MAT3:
        gl.glUniformMatrix3fv(location, count, GL_FALSE, values);
        break;
    case GL_FLOAT_VEC4:
        gl.glUniform4fv(location, count, values);
        break;
    case GL_FLOAT_VEC3:
        gl.glUniform3fv(location, count, values);
        break;
    case GL_FLOAT_VEC2:
        gl.glUniform2fv(location, count, values);
        break;
    default:
        gl.glUniform1fv(location, count, values);
        break;
    }
}

// For integer uniforms, which GL does not accept through the float calls.
void GlProgram::Set(GlUniform uniform, int value)
{
    const size_t index = static_cast<size_t>(uniform);
    // Kept as a float to share the copy in mySent. Whole numbers up to 16777216 are exact in a
    // float, so two different values in that range never compare as equal.
    const float asFloat = static_cast<float>(value);
    // The location is tested first, so that a dropped uniform records nothing.
    if (myLocations[index] >= 0 && Changed(uniform, &asFloat, 1))
        myContext.Gl().glUniform1i(myLocations[index], value);
}

} // namespace Platform::D3D8
