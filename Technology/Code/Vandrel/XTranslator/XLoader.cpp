// Reading a .x file's frames, transforms, meshes and animation sets through our .x reader.
#include "Technology/Code/Vandrel/XTranslator/XLoader.h"

#include "Platform/XFile/XFileCursor.h"
#include "Platform/XFile/XFileReader.h"
#include "Platform/Win32/WinFile.h"
#include "Technology/Code/Base/Os/Exception.h"
#include "Technology/Code/Base/Os/File.h"
#include "Technology/Code/Base/Os/Path.h"

#include <vector>

using Platform::XFile::DataCursor;
using Platform::XFile::DataObject;

// Turns a .x file, from disk or from memory, into root frames and animation sets. LoadFromMemory
// enumerates the top-level objects, ParseFileData picks a handler by type from the dispatch table,
// and the handlers of containers send their children back through ParseFileData. A handler is not
// told its parent: it finds it in shared state, namely the stack of open frames, the current
// animation and the last animation set. Whoever changes the stack or the current animation must
// restore it, also when an exception passes. Results are appended, so a second load adds to the
// first.
bool XLoader::DecomposeMatrixKeys = false;

namespace {

Platform::XFile::Guid GuidOf(const char* text)
{
    // The text must be a well-formed GUID, as the literals in the table are, because the parse
    // result is dereferenced without a test.
    return *Platform::XFile::Guid::Parse(text);
}

// The three template sets, registered once: every load starts from a copy of them.
struct RegisteredTemplates {
    Platform::XFile::Reader myReader;
    // The message of the set that did not register; null when all did.
    const char* myFailure = nullptr;

    static const RegisteredTemplates& Get()
    {
        // The outcome is kept along with the reader: after a failure every later load throws the
        // same message without registering again.
        static const RegisteredTemplates registered = [] {
            RegisteredTemplates made;
            const struct {
                std::string_view myText;
                const char* myFailure;
            } sets[] = {
                {Platform::XFile::StandardTemplates(), "Register Templates: D3DRM_XTEMPLATES"},
                {Platform::XFile::SkinningTemplates(), "Register Templates: XSKINEXP_TEMPLATES"},
                {ShaderTemplates(), "Register Templates: OVSHADER_TEMPLATES"},
            };
            for (const auto& set : sets) {
                if (made.myReader.RegisterTemplates(set.myText.data(), set.myText.size()) != Platform::XFile::OK) {
                    made.myFailure = set.myFailure;
                    // Stopping at the first failure keeps the message of the set that caused it.
                    break;
                }
            }
            return made;
        }();
        return registered;
    }
};

} // namespace

// The dispatch table, built on first use; a friend's view of the private handlers.
struct XLoaderTable {
    struct Handler {
        Platform::XFile::Guid myType;
        void (XLoader::*myLoad)(const DataObject&);
    };

    static const std::vector<Handler>& Get()
    {
        // Frame has to stay in the first row, since LoadAnimation recognises a frame by index 0.
        // The order of the other rows is free, because the search goes by type.
        static const std::vector<Handler> table = {
            {GuidOf("3D82AB46-62DA-11CF-AB39-0020AF71E433"), &XLoader::LoadFrame},
            {GuidOf("3D82AB50-62DA-11CF-AB39-0020AF71E433"), &XLoader::LoadAnimationSet},
            {GuidOf("3D82AB4F-62DA-11CF-AB39-0020AF71E433"), &XLoader::LoadAnimation},
            {GuidOf("F6F23F41-7686-11CF-8F52-0040333594A3"), &XLoader::LoadFrameTransformMatrix},
            {GuidOf("3D82AB44-62DA-11CF-AB39-0020AF71E433"), &XLoader::LoadMesh},
            {GuidOf("10DD46A8-775B-11CF-8F52-0040333594A3"), &XLoader::LoadAnimationKey},
        };
        return table;
    }
};

XLoader::~XLoader()
{
    myRootFrames.clear();
    myAnimationSets.clear();
}

void XLoader::Load(const std::string& fileName, const int flags)
{
    std::vector<uint8_t> bytes;
    try {
        Os::File file(fileName, Platform::Win32::GENERIC_READ, Platform::Win32::OPEN_EXISTING);
        bytes.resize(file.GetSize());
        // An empty file has nothing to read; it goes on with size 0, and the reader decides what
        // that means.
        if (!bytes.empty())
            file.Read(bytes.data(), static_cast<uint32_t>(bytes.size()));
    } catch (const Exception&) {
        // LoadFromMemory, which otherwise stores the flags, is not reached from here. A file that
        // opens but cannot be read ends with the same message as a missing one.
        myFlags = flags;
        THROW_EXCEPTION("File not found %s", fileName.c_str());
    }
    LoadFromMemory(bytes.data(), bytes.size(), fileName, flags);
}

void XLoader::LoadFromMemory(const void* data, const size_t size, const std::string& fileName, const int flags)
{
    myFlags = flags;
    const RegisteredTemplates& registered = RegisteredTemplates::Get();
    if (registered.myFailure != nullptr)
        THROW_EXCEPTION("%s", registered.myFailure);
    Platform::XFile::Reader reader = registered.myReader;
    Os::GetDirectory(fileName, myDirectory);
    myDirectory += "/";
    std::unique_ptr<Platform::XFile::EnumObject> enumeration;
    if (reader.CreateEnumObject(data, size, enumeration) != Platform::XFile::OK)
        THROW_EXCEPTION("File not found %s", fileName.c_str());
    for (;;) {
        const DataObject* object = nullptr;
        const Platform::XFile::Result result = enumeration->GetNextDataObject(object);
        // Running out of objects is the normal end and other results throw. What was built from
        // earlier objects stays in the loader even then.
        if (result == Platform::XFile::NO_MORE_OBJECTS)
            break;
        if (result != Platform::XFile::OK)
            THROW_EXCEPTION("GetNextDataObject: %s", enumeration->GetError().c_str());
        ParseFileData(*object);
    }
}

int XLoader::FindTemplate(const Platform::XFile::Guid& type)
{
    const std::vector<XLoaderTable::Handler>& table = XLoaderTable::Get();
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i].myType == type)
            return static_cast<int>(i);
    return -1;
}

std::string XLoader::getName(const DataObject& object)
{
    return object.GetName();
}

void XLoader::ParseFileData(const DataObject& object)
{
    const int entry = FindTemplate(object.GetType());
    // An object of an unknown type is skipped together with everything inside it, since only
    // handlers descend into children.
    if (entry >= 0)
        (this->*XLoaderTable::Get()[entry].myLoad)(object);
}

void XLoader::ParseChildren(const DataObject& object)
{
    for (size_t i = 0; i < object.GetChildCount(); ++i) {
        const DataObject* child = object.GetChild(i)->AsData();
        // A reference among the children is an error here. LoadAnimation accepts references and
        // therefore walks its children itself.
        if (child == nullptr)
            THROW_EXCEPTION("TypeFrame QI Failed");
        ParseFileData(*child);
    }
}

void XLoader::LoadFrame(const DataObject& object)
{
    XFile::XFrame* frame = nullptr;
    // An open frame means this one is nested: with frame B inside frame A, A becomes a root and B
    // its child.
    if (myOpenFrames.empty()) {
        myRootFrames.push_back(std::make_unique<XFile::XFrame>());
        frame = myRootFrames.back().get();
    } else {
        frame = myOpenFrames.back()->AddChild();
    }
    // Pushed before the children are parsed, because their transforms, meshes and frames attach to
    // the frame on top of the stack.
    myOpenFrames.push_back(frame);
    frame->SetName(getName(object));
    try {
        ParseChildren(object);
    } catch (...) {
        // Without this pop, a later load on the same loader would attach its frames to the one
        // that failed.
        myOpenFrames.pop_back();
        throw;
    }
    myOpenFrames.pop_back();
}

void XLoader::LoadFrameTransformMatrix(const DataObject& object)
{
    // Only a frame has a transform to set; elsewhere the object means nothing.
    if (myOpenFrames.empty())
        return;
    DataCursor data(object);
    float matrix[16];
    for (float& element : matrix)
        element = data.ReadFloat();
    // Checked before the frame is touched, so short data leaves the frame with the transform it
    // had.
    if (data.Failed())
        THROW_EXCEPTION("GetData");
    myOpenFrames.back()->SetMatrix(matrix);
}

void XLoader::LoadMesh(const DataObject& object)
{
    if ((myFlags & LOAD_MESHES) == 0)
        return;
    XFile::XFrame* frame = nullptr;
    // A mesh outside any frame gets a root frame of its own, without a name. That frame is not
    // pushed on the stack, so the objects that follow do not attach to it.
    if (myOpenFrames.empty()) {
        myRootFrames.push_back(std::make_unique<XFile::XFrame>());
        frame = myRootFrames.back().get();
    } else {
        frame = myOpenFrames.back();
    }
    const Vandrel::RefPtr<XFile::XMesh> mesh(new XFile::XMesh(object, getName(object), myDirectory));
    frame->SetMesh(mesh);
}

void XLoader::LoadAnimationSet(const DataObject& object)
{
    // Returning here also leaves out the animations inside the set, as only the ParseChildren call
    // below would reach them.
    if ((myFlags & LOAD_ANIMATIONS) == 0)
        return;
    myAnimationSets.push_back(std::make_unique<XFile::XAnimationSet>());
    myAnimationSets.back()->SetName(getName(object));
    ParseChildren(object);
}

void XLoader::LoadAnimation(const DataObject& object)
{
    // An animation belongs to the last set read; before any, it has nowhere to go.
    if (myAnimationSets.empty())
        return;
    XFile::XAnimation* animation = myAnimationSets.back()->AddAnimation();
    // Remembered and put back on both ways out, so that after a nested animation the remaining
    // keys go to the enclosing one again.
    XFile::XAnimation* const outer = myCurrentAnimation;
    myCurrentAnimation = animation;
    try {
        for (size_t i = 0; i < object.GetChildCount(); ++i) {
            const Platform::XFile::Object* child = object.GetChild(i);
            if (const Platform::XFile::DataReference* reference = child->AsReference()) {
                const DataObject* target = reference->Resolve();
                if (target == nullptr)
                    THROW_EXCEPTION("TypeFrame Resolve Failed");
                // Only a frame names what the animation moves; entry 0 of the table is Frame.
                if (FindTemplate(target->GetType()) == 0)
                    animation->SetFrameName(getName(*target));
                continue;
            }
            ParseFileData(*child->AsData());
        }
    } catch (...) {
        myCurrentAnimation = outer;
        throw;
    }
    myCurrentAnimation = outer;
}

void XLoader::LoadAnimationKey(const DataObject& object)
{
    // Key sets belong to the animation being read; one outside any is ignored.
    if (myCurrentAnimation != nullptr)
        ReadKeys(object, *myCurrentAnimation);
}

XFile::XAnimation* XLoader::FindAnimation(const std::string& name) const
{
    // Searches by the name of the moved frame, not by a name of the animation itself. The first
    // match in reading order wins, and an empty name finds the first animation without a frame
    // reference.
    for (const auto& set : myAnimationSets)
        for (size_t i = 0; i < set->GetAnimationCount(); ++i)
            if (set->GetAnimation(i)->GetFrameName() == name)
                return set->GetAnimation(i);
    return nullptr;
}
