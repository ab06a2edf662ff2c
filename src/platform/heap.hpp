#pragma once

namespace zendrift::platform {

// Called first thing in main, before any thread starts. Where a page fault is
// dear (about 10 µs in a virtual machine), faulting the heap in 4 KiB at a
// time made a good part of the start. This lets every thread allocate from
// the one heap, grows it in 32 MiB steps and asks the kernel to back those
// with huge pages: a few faults instead of thousands. Nothing changes where
// the kernel has no transparent huge pages, nor under the sanitizers, which
// bring their own allocator.
void use_huge_pages_for_heap();

}  // namespace zendrift::platform
