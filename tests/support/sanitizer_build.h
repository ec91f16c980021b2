#pragma once
// Whether this build runs under AddressSanitizer. The heaviest stress tests run a smaller
// volume there: the normal build runs them in full, and the sanitizer build is there to
// find memory errors, which the smaller volume reaches as well.

namespace kl::testing {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitizerBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSanitizerBuild = true;
#else
inline constexpr bool kSanitizerBuild = false;
#endif
#else
inline constexpr bool kSanitizerBuild = false;
#endif

}  // namespace kl::testing
