#pragma once
// Pictures fetched ahead into the disk cache only, for pages not shown yet:
// nothing is kept in memory, and a download is stored only once it decoded,
// as every picture load does.
//
//   auto fetching = images::prefetch(store, url);
//   co_await std::move(fetching);

#include <string>

#include <boost/asio/awaitable.hpp>

#include "infra/images/disk_cache.hpp"

namespace zendrift::images {

// Whether the cache file of the address exists. A failed test counts as not
// cached, so that the picture is fetched.
boost::asio::awaitable<bool> is_cached(ImageStore store, std::string address);

// Downloads and stores the picture unless its file exists; a failure is
// logged at DEBUG and goes no further.
boost::asio::awaitable<void> prefetch(ImageStore store, std::string address);

}  // namespace zendrift::images
