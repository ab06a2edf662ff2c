/*
 * Compiles the JSON reader and writer for the listed payload types, giving other units the
 * definitions that the header's extern template lines promise them.
 */
#include "domain/cache_json.hpp"

namespace zendrift::domain {

#define ZENDRIFT_CACHED(Type)                                           \
    template std::string write_json<Type>(const Type&);                 \
    template domain::json::Result<Type> read_json<Type>(std::string_view)

ZENDRIFT_CACHED(PlayerSnapshot);
ZENDRIFT_CACHED(MatchDetail);
ZENDRIFT_CACHED(MateStats);
ZENDRIFT_CACHED(Board);
ZENDRIFT_CACHED(Pairs);
ZENDRIFT_CACHED(HeroInsights);
ZENDRIFT_CACHED(PlayerHeroInsights);
ZENDRIFT_CACHED(CatalogData);

}  // namespace zendrift::domain
