#pragma once
// Counts every heap allocation of the test program that includes it, so a test can show that a
// path allocates nothing. It replaces the global allocation functions, so exactly one source file
// of a program includes it, and that program counts all its allocations.
//
// Every form is replaced, the nothrow ones too: the library allocates some buffers with the
// nothrow form (std::stable_sort's), and a sanitizer build reports a mismatch when its own
// allocation is freed through ours.

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace zv::test {

inline std::atomic<int64_t> g_Allocations{0};

inline void* Counted_Allocation(std::size_t size) noexcept {
  g_Allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size == 0 ? 1 : size);
}

inline void* Counted_Allocation(std::size_t size, std::align_val_t align) noexcept {
  g_Allocations.fetch_add(1, std::memory_order_relaxed);
  const std::size_t a = static_cast<std::size_t>(align);
  return std::aligned_alloc(a, (size + a - 1) / a * a + (size == 0 ? a : 0));
}

template <typename... Align>
void* Counted_Or_Throw(std::size_t size, Align... align) {
  if (void* p = Counted_Allocation(size, align...)) return p;
  throw std::bad_alloc();
}

}  // namespace zv::test

void* operator new(std::size_t size) { return zv::test::Counted_Or_Throw(size); }
void* operator new[](std::size_t size) { return zv::test::Counted_Or_Throw(size); }
void* operator new(std::size_t size, std::align_val_t align) {
  return zv::test::Counted_Or_Throw(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
  return zv::test::Counted_Or_Throw(size, align);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return zv::test::Counted_Allocation(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return zv::test::Counted_Allocation(size);
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  return zv::test::Counted_Allocation(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  return zv::test::Counted_Allocation(size, align);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
