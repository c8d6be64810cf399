// The octree's build (clip, split, shrink, flatten) and its stack-walking query.
#include "Code/World/Octree.h"

#include "Code/World/LandTriangle.h"
#include "Technology/Code/Base/Geometry/AABox.h"

#include <algorithm>
#include <bit>
#include <memory>

namespace {

// Sorts the land's triangles into a tree of boxes and finds those near a shape. BuildOctree first
// grows a temporary tree of nodes: Split hands triangle references down to the octants they
// overlap, Shrink then tightens the boxes, and Flatten writes everything into one int array whose
// size CountInts has worked out. Octree::Query walks that array alone, using a stack and a set of
// marks that are kept between calls. Throughout, a reference is the position of a triangle's first
// index, so it is a multiple of three.
constexpr float BIG = 3.4028235e38f;

// Starts inside out, so the first point widened sets both ends. A box that nothing has widened
// stays inverted.
struct Box {
    float myMin[3] = { BIG, BIG, BIG };
    float myMax[3] = { -BIG, -BIG, -BIG };

    void Widen(const Vector& p)
    {
        const float c[3] = { p.x, p.y, p.z };
        for (int axis = 0; axis < 3; ++axis) {
            myMin[axis] = std::min(myMin[axis], c[axis]);
            myMax[axis] = std::max(myMax[axis], c[axis]);
        }
    }
};

// Holds references only, so the vertex and index arrays must outlive it.
struct Mesh {
    const std::vector<Vector>& myVertices;
    const std::vector<uint32_t>& myIndices;

    void Corners(const int32_t ref, Vector corners[3]) const
    {
        for (int k = 0; k < 3; ++k)
            corners[k] = myVertices[myIndices[ref + k]];
    }

    bool Overlaps(const int32_t ref, const Box& box) const
    {
        Vector corners[3];
        Corners(ref, corners);
        // The box is closed, so a triangle lying on the face between two octants goes to both.
        // Query removes such duplicates.
        return ClipTriangleToBox(corners, box.myMin[0], box.myMax[0], box.myMin[1], box.myMax[1], box.myMin[2],
                   box.myMax[2]) > 2;
    }
};

// A count above 0 marks a leaf and 0 an inner node. Empty children are dropped, so the only node
// without triangles is the root of an empty mesh, which reads as an inner node with no children.
struct OctreeNode {
    Box myBox;
    int32_t myCount = 0;
    std::unique_ptr<OctreeNode> myChildren[8];
    std::vector<int32_t> myRefs;

    Box OctantBox(const int child) const
    {
        Box box;
        for (int axis = 0; axis < 3; ++axis) {
            const float mid = (myBox.myMin[axis] + myBox.myMax[axis]) * 0.5f;
            // Bit 0 of the child number selects the upper half in x, bit 1 in y and bit 2 in z:
            // child 5 is upper x, lower y, upper z.
            const bool upper = (child >> axis) & 1;
            box.myMin[axis] = upper ? mid : myBox.myMin[axis];
            box.myMax[axis] = upper ? myBox.myMax[axis] : mid;
        }
        return box;
    }

    void Split(const Mesh& mesh, const int minCount, const int depthLeft)
    {
        const auto refCount = static_cast<int32_t>(myRefs.size());
        // A node with exactly minCount references is still split. The depth limit ends the
        // recursion where many triangles meet in one spot.
        if (depthLeft == 0 || refCount < minCount) {
            myCount = refCount;
            return;
        }
        bool anyFewer = false;
        for (int child = 0; child < 8; ++child) {
            myChildren[child] = std::make_unique<OctreeNode>();
            OctreeNode& node = *myChildren[child];
            node.myBox = OctantBox(child);
            for (const int32_t ref : myRefs)
                if (mesh.Overlaps(ref, node.myBox))
                    node.myRefs.push_back(ref);
            anyFewer = anyFewer || static_cast<int32_t>(node.myRefs.size()) < refCount;
        }
        // When all eight octants would hold every triangle, splitting only multiplies the
        // references, so the node stays a leaf.
        if (!anyFewer) {
            for (auto& child : myChildren)
                child.reset();
            myCount = refCount;
            return;
        }
        for (auto& child : myChildren) {
            if (child->myRefs.empty())
                child.reset();
            else
                child->Split(mesh, minCount, depthLeft - 1);
        }
        myCount = 0;
    }

    void Shrink(const Mesh& mesh)
    {
        // Works from the leaves up: an inner node's box becomes the union of its children's
        // tightened boxes. This must follow Split, which needs the full cells to halve.
        if (myCount == 0) {
            myBox = Box();
            for (auto& child : myChildren) {
                if (!child)
                    continue;
                child->Shrink(mesh);
                for (int axis = 0; axis < 3; ++axis) {
                    myBox.myMin[axis] = std::min(myBox.myMin[axis], child->myBox.myMin[axis]);
                    myBox.myMax[axis] = std::max(myBox.myMax[axis], child->myBox.myMax[axis]);
                }
            }
            return;
        }
        Box bounds;
        for (const int32_t ref : myRefs) {
            Vector corners[3];
            mesh.Corners(ref, corners);
            for (const Vector& corner : corners)
                bounds.Widen(corner);
        }
        for (int axis = 0; axis < 3; ++axis) {
            // Keeps the overlap of the cell and the triangles' bounds. In a cell from 0 to 8,
            // triangles reaching from 3 to 12 give 3 to 8, as the part beyond belongs to a
            // neighbour.
            myBox.myMin[axis] = std::max(myBox.myMin[axis], bounds.myMin[axis]);
            myBox.myMax[axis] = std::min(myBox.myMax[axis], bounds.myMax[axis]);
        }
    }

    size_t CountInts() const
    {
        // Must agree with what Flatten writes. An inner root with leaves of 3 and 5 triangles
        // needs 15 + 10 + 12 = 37 ints.
        if (myCount > 0)
            return OCTREE_LEAF_HEADER + static_cast<size_t>(myCount);
        size_t total = OCTREE_INNER_SIZE;
        for (const auto& child : myChildren)
            if (child)
                total += child->CountInts();
        return total;
    }

    // Writes this node at offset, then its subtree, and returns the first free offset after it.
    int32_t Flatten(std::vector<int32_t>& array, const int32_t offset) const
    {
        for (int axis = 0; axis < 3; ++axis) {
            // The bit pattern is stored, not a rounded number; Query casts it back to the same
            // float.
            array[offset + 2 * axis] = std::bit_cast<int32_t>(myBox.myMin[axis]);
            array[offset + 2 * axis + 1] = std::bit_cast<int32_t>(myBox.myMax[axis]);
        }
        array[offset + OCTREE_COUNT_ENTRY] = myCount;
        if (myCount > 0) {
            std::copy(myRefs.begin(), myRefs.end(), array.begin() + offset + OCTREE_LEAF_HEADER);
            return offset + OCTREE_LEAF_HEADER + myCount;
        }
        int32_t next = offset + OCTREE_INNER_SIZE;
        for (int slot = 0; slot < 8; ++slot) {
            if (!myChildren[slot]) {
                // 0 can stand for no child because the root sits there and is nobody's child.
                array[offset + OCTREE_LEAF_HEADER + slot] = 0;
                continue;
            }
            array[offset + OCTREE_LEAF_HEADER + slot] = next;
            // Children are laid out one after another: the first starts 15 past its parent, and if
            // it is a leaf of 3 the next one starts 10 further on.
            next = myChildren[slot]->Flatten(array, next);
        }
        return next;
    }
};

Vector LerpPoint(const Vector& a, const Vector& b, const float t)
{
    return a * (1.0f - t) + b * t;
}

float Coordinate(const Vector& p, const int axis)
{
    return axis == 0 ? p.x : (axis == 1 ? p.y : p.z);
}

// A triangle clipped by six planes keeps at most nine corners; the buffers leave room to spare.
constexpr int CLIP_BUFFER = 12;

// One half-space: coordinate >= plane when lower is set, else coordinate <= plane.
int ClipStage(const Vector* in, const int count, Vector* out, const int axis, const float plane, const bool lower)
{
    const auto inside = [&](const Vector& p) {
        const float c = Coordinate(p, axis);
        return lower ? c >= plane : c <= plane;
    };
    const auto crossing = [&](const Vector& inPoint, const Vector& outPoint) {
        const float ci = Coordinate(inPoint, axis);
        // The divisor can't be 0, as one point is inside and the other strictly outside. Values 2
        // and 8 against a plane at 5 give -3 / -6 = 0.5. Starting from the inside point whichever
        // way the edge runs gives the same result for both directions.
        return LerpPoint(inPoint, outPoint, (ci - plane) / (ci - Coordinate(outPoint, axis)));
    };
    int written = 0;
    // The first corner is written here because the loop handles each edge by its end corner.
    if (inside(in[0]))
        out[written++] = in[0];
    for (int k = 1; k < count; ++k) {
        const Vector& before = in[k - 1];
        const Vector& corner = in[k];
        const bool beforeIn = inside(before);
        const bool cornerIn = inside(corner);
        if (beforeIn && cornerIn) {
            out[written++] = corner;
        } else if (beforeIn) {
            out[written++] = crossing(before, corner);
        } else if (cornerIn) {
            out[written++] = crossing(corner, before);
            out[written++] = corner;
        }
    }
    const Vector& last = in[count - 1];
    const bool lastIn = inside(last);
    // The edge from the last corner back to the first adds only its crossing, since both corners
    // have already been dealt with.
    if (lastIn != inside(in[0]))
        out[written++] = lastIn ? crossing(last, in[0]) : crossing(in[0], last);
    return written;
}

} // namespace

int ClipTriangleToBox(const Vector triangle[3], const float minX, const float maxX, const float minY, const float maxY,
    const float minZ, const float maxZ)
{
    Vector buffers[2][CLIP_BUFFER];
    std::copy(triangle, triangle + 3, buffers[0]);
    const float planes[6] = { minX, maxX, minY, maxY, minZ, maxZ };
    int count = 3;
    for (int stage = 0; stage < 6; ++stage) {
        // The two buffers swap roles at each stage. Even stages cut at a minimum and odd ones at a
        // maximum, so stage 3 is axis 1 against maxY.
        count = ClipStage(buffers[stage % 2], count, buffers[(stage + 1) % 2], stage / 2, planes[stage], stage % 2 == 0);
        // Fewer than three corners enclose nothing. Stopping here also means ClipStage is never
        // given an empty list, whose first and last corners it would read.
        if (count < 3)
            return count;
    }
    return count;
}

std::vector<int32_t> BuildOctree(const std::vector<Vector>& vertices, const std::vector<uint32_t>& indices,
    const int minCount, const int maxDepth)
{
    const Mesh mesh { vertices, indices };
    OctreeNode root;
    // Vertices no triangle uses widen the root as well; Shrink trims that again.
    for (const Vector& vertex : vertices)
        root.myBox.Widen(vertex);
    // Adding 2 on the left avoids wrapping below zero for an empty list and skips an incomplete
    // triangle at the end: 7 indices give references 0 and 3.
    for (size_t ref = 0; ref + 2 < indices.size(); ref += 3)
        if (mesh.Overlaps(static_cast<int32_t>(ref), root.myBox))
            root.myRefs.push_back(static_cast<int32_t>(ref));
    root.Split(mesh, minCount, maxDepth);
    root.Shrink(mesh);
    // Flatten writes by position and never grows the array, so it needs its full size beforehand.
    std::vector<int32_t> array(root.CountInts());
    root.Flatten(array, 0);
    return array;
}

Octree::Octree() : myStack(OCTREE_INITIAL_STACK) {}

void Octree::SetStackEntry(const int index, const int32_t value)
{
    if (index >= GetStackCapacity())
        myStack.resize(static_cast<size_t>(index) + OCTREE_INITIAL_STACK);
    myStack[index] = value;
}

LandTriangleList Octree::Query(const Geometry::IShape& shape, const std::vector<LandTriangle>& triangles)
{
    LandTriangleList found;
    if (myData.empty())
        return found;
    const auto entry = [this](const int32_t offset, const int k) { return std::bit_cast<float>(myData[offset + k]); };
    // Neighbouring leaves share the triangles that cross between them: a bit a triangle keeps
    // each once, and reading the words in order gives triangle order.
    const size_t words = (triangles.size() + 63) / 64;
    // Marks are all zero between queries, because each query clears the words it used.
    if (myMarks.size() < words)
        myMarks.resize(words, 0);
    // Starts as an empty range, so the collecting loop does nothing if no triangle is marked. With
    // no triangles at all both ends are 0, and the loop's second condition stops it.
    size_t lowWord = words;
    size_t highWord = 0;
    size_t marked = 0;
    // The physics asks with boxes: their test is called directly, so that it is inlined.
    const auto* const asBox = dynamic_cast<const Geometry::AABox*>(&shape);
    const auto overlaps = [&](const Geometry::AABox& box) { return asBox ? asBox->IntersectsBox(box) : shape.TestBox(box); };
    SetStackEntry(0, 0);
    // i is the top of the stack and each round takes one entry off. A box the shape misses drops
    // its whole subtree.
    for (int i = 0; i >= 0; --i) {
        const int32_t offset = myStack[i];
        const Geometry::AABox box(Vector(entry(offset, 0), entry(offset, 2), entry(offset, 4)),
            Vector(entry(offset, 1), entry(offset, 3), entry(offset, 5)));
        if (!overlaps(box))
            continue;
        const int32_t count = myData[offset + OCTREE_COUNT_ENTRY];
        if (count == 0) {
            for (int slot = 0; slot < 8; ++slot) {
                const int32_t child = myData[offset + OCTREE_LEAF_HEADER + slot];
                if (child > 0)
                    SetStackEntry(i++, child);
            }
            continue;
        }
        for (int k = 0; k < count; ++k) {
            const size_t triangle = static_cast<size_t>(myData[offset + OCTREE_LEAF_HEADER + k]) / 3;
            // The array and the triangle list are supplied separately, so a reference past the
            // list is skipped.
            if (triangle >= triangles.size())
                continue;
            const size_t word = triangle / 64;
            myMarks[word] |= uint64_t { 1 } << (triangle % 64);
            lowWord = std::min(lowWord, word);
            highWord = std::max(highWord, word);
            ++marked;
        }
    }
    // A triangle found in several leaves is counted each time, so this is an upper limit.
    found.reserve(marked);
    for (size_t word = lowWord; word <= highWord && word < words; ++word) {
        // Takes the lowest set bit and then clears it: 1100 becomes 1000. Bit 2 of word 1 is
        // triangle 66. The pointers stay good only while the caller's triangle list is unchanged.
        for (uint64_t bits = myMarks[word]; bits != 0; bits &= bits - 1)
            found.push_back(&triangles[word * 64 + static_cast<size_t>(std::countr_zero(bits))]);
        myMarks[word] = 0;
    }
    return found;
}
