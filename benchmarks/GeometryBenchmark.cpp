// The table square root against std::sqrt, normalisation, and frustum culling of boxes and spheres.
#include "Technology/Code/Base/Geometry/AABox.h"
#include "Technology/Code/Base/Geometry/FastSqrt.h"
#include "Technology/Code/Base/Geometry/Frustum.h"
#include "Technology/Code/Base/Geometry/Random.h"
#include "Technology/Code/Base/Geometry/Sphere.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr size_t VALUE_COUNT = 1000000;
constexpr size_t SHAPE_COUNT = 10000;

// Every input set comes from its own minimal standard generator seeded with 1, so that it is the
// same on every run whatever runs first.
float Uniform(Maths::Random& random, const float low, const float high)
{
    return low + random.Next() * (high - low);
}

// Values spread evenly over the exponents from 2^-20 to 2^20, as lengths and squared lengths are.
const std::vector<float>& Values()
{
    static const std::vector<float> values = [] {
        Maths::MinStandard_Random random(1);
        std::vector<float> v(VALUE_COUNT);
        for (float& value : v)
            value = std::exp2(Uniform(random, -20.0f, 20.0f));
        return v;
    }();
    return values;
}

template <class Root>
void RootThroughput(benchmark::State& state, const Root& root)
{
    const std::vector<float>& values = Values();
    double worst = 0.0;
    for (const float value : values) {
        const double exact = std::sqrt(static_cast<double>(value));
        worst = std::max(worst, std::fabs(root(value) - exact) / exact);
    }
    // Into an array, so that no chain of additions hides the cost of the root itself.
    std::vector<float> roots(values.size());
    for (auto _ : state) {
        for (size_t i = 0; i < values.size(); ++i)
            roots[i] = root(values[i]);
        benchmark::DoNotOptimize(roots.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * values.size()));
    state.counters["max_rel_error"] = worst;
}

void BM_FastSqrt(benchmark::State& state)
{
    RootThroughput(state, [](const float v) { return FastSqrt(v); });
}
BENCHMARK(BM_FastSqrt);

void BM_StdSqrt(benchmark::State& state)
{
    RootThroughput(state, [](const float v) { return std::sqrt(v); });
}
BENCHMARK(BM_StdSqrt);

// The hardware root of the value with its eight lowest mantissa bits cleared: for normal positive
// floats the same results as the table (the tests check this), for comparison only.
void BM_TruncatedStdSqrt(benchmark::State& state)
{
    RootThroughput(state, [](const float v) { return std::sqrt(std::bit_cast<float>(std::bit_cast<uint32_t>(v) & ~0xFFu)); });
}
BENCHMARK(BM_TruncatedStdSqrt);

void BM_VectorNormalise(benchmark::State& state)
{
    static const std::vector<Vector> source = [] {
        Maths::MinStandard_Random random(1);
        std::vector<Vector> made(VALUE_COUNT);
        for (Vector& v : made)
            v.Set(Uniform(random, -100, 100), Uniform(random, -100, 100), Uniform(random, -100, 100));
        return made;
    }();
    std::vector<Vector> work = source;
    for (auto _ : state) {
        state.PauseTiming();
        work = source;
        state.ResumeTiming();
        float sum = 0.0f;
        for (Vector& v : work)
            sum += v.Normalise();
        benchmark::DoNotOptimize(sum);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * work.size()));
}
BENCHMARK(BM_VectorNormalise);

// A camera at the origin turned a little, 90 by 70 degrees, seeing to 500; the shapes are spread
// over a cube around it, so that roughly a quarter of them are visible.
const Frustum& View()
{
    static const Frustum frustum = [] {
        Quaternion orientation;
        orientation.FromEuler(Vector(0.1f, 0.3f, 0.0f));
        Frustum f;
        f.Set(Vector::ZERO, orientation, std::numbers::pi_v<float> / 2.0f, 1.2f, 1.0f, 500.0f, true);
        return f;
    }();
    return frustum;
}

Vector SomePlace(Maths::Random& random)
{
    return Vector(Uniform(random, -500, 500), Uniform(random, -500, 500), Uniform(random, -500, 500));
}

const std::vector<Geometry::AABox>& Boxes()
{
    static const std::vector<Geometry::AABox> boxes = [] {
        Maths::MinStandard_Random random(1);
        std::vector<Geometry::AABox> made;
        for (size_t i = 0; i < SHAPE_COUNT; ++i) {
            const Vector centre = SomePlace(random);
            const Vector half(Uniform(random, 0.5f, 10.0f), Uniform(random, 0.5f, 10.0f), Uniform(random, 0.5f, 10.0f));
            made.emplace_back(centre - half, centre + half);
        }
        return made;
    }();
    return boxes;
}

const std::vector<Geometry::Sphere>& Spheres()
{
    static const std::vector<Geometry::Sphere> spheres = [] {
        Maths::MinStandard_Random random(1);
        std::vector<Geometry::Sphere> made;
        for (size_t i = 0; i < SHAPE_COUNT; ++i)
            made.emplace_back(SomePlace(random), Uniform(random, 0.5f, 10.0f));
        return made;
    }();
    return spheres;
}

// Through the concrete shape (inlined) or through the interface, as a scene walk calls it.
template <class Shape, bool VIRTUAL>
void Cull(benchmark::State& state, const std::vector<Shape>& shapes)
{
    std::vector<const Geometry::IShape*> interfaces;
    for (const Shape& shape : shapes)
        interfaces.push_back(&shape);
    const Frustum& frustum = View();
    int visible = 0;
    for (auto _ : state) {
        visible = 0;
        if constexpr (VIRTUAL) {
            for (const Geometry::IShape* shape : interfaces)
                visible += shape->TestFrustum(frustum);
        } else {
            for (const Shape& shape : shapes)
                visible += shape.IntersectsFrustum(frustum);
        }
        benchmark::DoNotOptimize(visible);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * shapes.size()));
    state.counters["visible"] = visible;
}

void BM_FrustumBoxes(benchmark::State& state)
{
    Cull<Geometry::AABox, false>(state, Boxes());
}
BENCHMARK(BM_FrustumBoxes);

void BM_FrustumBoxesVirtual(benchmark::State& state)
{
    Cull<Geometry::AABox, true>(state, Boxes());
}
BENCHMARK(BM_FrustumBoxesVirtual);

void BM_FrustumSpheres(benchmark::State& state)
{
    Cull<Geometry::Sphere, false>(state, Spheres());
}
BENCHMARK(BM_FrustumSpheres);

void BM_FrustumSpheresVirtual(benchmark::State& state)
{
    Cull<Geometry::Sphere, true>(state, Spheres());
}
BENCHMARK(BM_FrustumSpheresVirtual);

}

BENCHMARK_MAIN();
