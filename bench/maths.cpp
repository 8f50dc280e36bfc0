// Throughput of the fixed-point scalar, vector and matrix operations on precomputed inputs.
#include "common/mathlib/vecmat.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

using namespace zvc;

namespace {

// Measures single math operations by running each over a table of random inputs filled before
// timing starts. The helpers build the tables from fixed seeds, so repeated runs use equal
// operands. Every loop walks its table cyclically and hands the result to DoNotOptimize, without
// which the compiler could drop the calculation.
constexpr size_t input_count = 1024; // a power of two: indices wrap with a mask

// The cast makes half the draws negative, and the right shift then sets the range: shift 8 leaves
// raw values within 2^23, or 128.0 in 16.16 fixed point.
std::vector<fixed32> random_fixed(uint32_t seed, int shift)
{
	std::mt19937 rng(seed);
	std::vector<fixed32> v(input_count);
	for (fixed32 &f : v)
		f = static_cast<fixed32>(rng()) >> shift;
	return v;
}

std::vector<vec3> random_vectors(uint32_t seed)
{
	std::mt19937 rng(seed);
	std::vector<vec3> v(input_count);
	// Braced initialisers are evaluated left to right, so x, y and z take the draws in a fixed
	// order.
	for (vec3 &p : v)
		p = {static_cast<fixed32>(rng()) >> 8, static_cast<fixed32>(rng()) >> 8, static_cast<fixed32>(rng()) >> 8};
	return v;
}

std::vector<angles3> random_angles(uint32_t seed)
{
	std::mt19937 rng(seed);
	std::vector<angles3> v(input_count);
	for (angles3 &a : v)
		a = {static_cast<angle16>(rng()), static_cast<angle16>(rng()), static_cast<angle16>(rng())};
	return v;
}

void BM_fixed_mul(benchmark::State &state)
{
	// Different seeds keep the operands independent; one seed for both would make a and b equal.
	// Factors within 128.0 give products within 16384.0, which fit 16.16.
	const auto a = random_fixed(1, 8), b = random_fixed(2, 8);
	size_t i = 0;
	for (auto _ : state) {
		benchmark::DoNotOptimize(fixed_mul(a[i], b[i]));
		i = (i + 1) & (input_count - 1);
	}
	state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_fixed_mul);

void BM_fixed_div(benchmark::State &state)
{
	// Numerators stay within 8.0 while divisors reach 2048.0, so a quotient too large for 16.16
	// needs a divisor of only about 16 raw units or less, which is very rare.
	const auto a = random_fixed(3, 12), b = random_fixed(4, 4);
	size_t i = 0;
	for (auto _ : state) {
		benchmark::DoNotOptimize(fixed_div(a[i], b[i]));
		i = (i + 1) & (input_count - 1);
	}
	state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_fixed_div);

void BM_int_sqrt(benchmark::State &state)
{
	const auto n = random_fixed(5, static_cast<int>(state.range(0)));
	size_t i = 0;
	for (auto _ : state) {
		benchmark::DoNotOptimize(int_sqrt(n[i]));
		i = (i + 1) & (input_count - 1);
	}
	state.SetItemsProcessed(state.iterations());
}
// Inputs up to 2^31 (shift 1) and up to 2^16 (shift 16).
BENCHMARK(BM_int_sqrt)->Arg(1)->Arg(16);

void BM_vec3_mag(benchmark::State &state)
{
	const auto v = random_vectors(6);
	size_t i = 0;
	for (auto _ : state) {
		benchmark::DoNotOptimize(vec3_mag(v[i]));
		i = (i + 1) & (input_count - 1);
	}
	state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_vec3_mag);

void BM_vec3_normalize(benchmark::State &state)
{
	const auto v = random_vectors(7);
	size_t i = 0;
	for (auto _ : state) {
		vec3 n;
		benchmark::DoNotOptimize(vec3_normalize_copy(n, v[i]));
		// The normalized vector comes back through n, so it is kept alive as well as the return
		// value.
		benchmark::DoNotOptimize(n);
		i = (i + 1) & (input_count - 1);
	}
	state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_vec3_normalize);

void BM_mat3_from_angles(benchmark::State &state)
{
	const auto a = random_angles(8);
	size_t i = 0;
	for (auto _ : state) {
		benchmark::DoNotOptimize(mat3_from_angles(a[i]));
		i = (i + 1) & (input_count - 1);
	}
	state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_mat3_from_angles);

void BM_vec3_rotate(benchmark::State &state)
{
	const auto v = random_vectors(9);
	const auto a = random_angles(10);
	// Matrices are built ahead of the loop, so their cost, measured by BM_mat3_from_angles, stays
	// out of the rotation's time.
	std::vector<mat3> m(input_count);
	for (size_t k = 0; k < input_count; ++k)
		m[k] = mat3_from_angles(a[k]);
	size_t i = 0;
	for (auto _ : state) {
		benchmark::DoNotOptimize(vec3_rotate(v[i], m[i]));
		i = (i + 1) & (input_count - 1);
	}
	state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_vec3_rotate);

}
