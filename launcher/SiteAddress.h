#pragma once

// Scheme and host of the maker's web server, without a trailing slash; chosen at configure time
// (cmake -DSiteAddress=...). The web-site, purchase-page and report addresses all start with it.
inline constexpr char SiteAddress[] = SG_SITE_ADDRESS;
