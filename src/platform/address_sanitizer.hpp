#pragma once
// ZENDRIFT_ADDRESS_SANITIZER is 1 where AddressSanitizer instruments this
// build: GCC says so with __SANITIZE_ADDRESS__, clang (the fuzz targets)
// only through __has_feature.

#if defined(__SANITIZE_ADDRESS__)
#define ZENDRIFT_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZENDRIFT_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef ZENDRIFT_ADDRESS_SANITIZER
#define ZENDRIFT_ADDRESS_SANITIZER 0
#endif
