# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Quorlix developers
# The release's version and date come from the newest entry of debian/changelog, so that the manual
# pages and the AppStream metainfo carry the date of the release, never the build's clock.
#   QUORLIX_RELEASE_DATE   YYYY-MM-DD of the newest entry
#   QUORLIX_RELEASE_EPOCH  its time in seconds since 1970 (SOURCE_DATE_EPOCH, as dpkg derives it)

set(changelog ${PROJECT_SOURCE_DIR}/debian/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog})
file(STRINGS ${changelog} changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^quorlix \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "debian/changelog starts with \"${changelog_head}\"; its newest entry must be "
                      "for version ${PROJECT_VERSION}, the project's version.")
endif()

# The trailer of the newest entry: " -- NAME <ADDRESS>  Thu, 24 Dec 2026 21:00:00 +0000".
file(STRINGS ${changelog} trailers REGEX "^ -- ")
list(GET trailers 0 trailer)
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
if(NOT trailer MATCHES "  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ([0-9][0-9]):([0-9][0-9]):([0-9][0-9]) ([-+])([0-9][0-9])([0-9][0-9])$")
  message(FATAL_ERROR "debian/changelog: the date of \"${trailer}\" is not in the form \"Thu, 24 Dec 2026 21:00:00 +0000\"")
endif()
set(day ${CMAKE_MATCH_1})
list(FIND months ${CMAKE_MATCH_2} month)
math(EXPR month "${month} + 1")
set(year ${CMAKE_MATCH_3})
math(EXPR offset "${CMAKE_MATCH_7}(${CMAKE_MATCH_8} * 3600 + ${CMAKE_MATCH_9} * 60)")
math(EXPR seconds "${CMAKE_MATCH_4} * 3600 + ${CMAKE_MATCH_5} * 60 + ${CMAKE_MATCH_6} - ${offset}")

# Days since 1970-01-01 of a date of the proleptic Gregorian calendar (H. Hinnant's days_from_civil).
if(month LESS_EQUAL 2)
  math(EXPR year_of_era "${year} - 1")
else()
  set(year_of_era ${year})
endif()
math(EXPR era "${year_of_era} / 400")
math(EXPR yoe "${year_of_era} - ${era} * 400")
if(month GREATER 2)
  math(EXPR shifted_month "${month} - 3")
else()
  math(EXPR shifted_month "${month} + 9")
endif()
math(EXPR doy "(153 * ${shifted_month} + 2) / 5 + ${day} - 1")
math(EXPR doe "${yoe} * 365 + ${yoe} / 4 - ${yoe} / 100 + ${doy}")
math(EXPR days "${era} * 146097 + ${doe} - 719468")
math(EXPR QUORLIX_RELEASE_EPOCH "${days} * 86400 + ${seconds}")

string(LENGTH "0${month}" length)
math(EXPR start "${length} - 2")
string(SUBSTRING "0${month}" ${start} 2 month_2)
string(LENGTH "0${day}" length)
math(EXPR start "${length} - 2")
string(SUBSTRING "0${day}" ${start} 2 day_2)
set(QUORLIX_RELEASE_DATE "${year}-${month_2}-${day_2}")
