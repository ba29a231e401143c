#pragma once

#include <string>
#include <vector>

// The nine command buttons' built-in labels, top to bottom, as the user reads them.
inline const std::vector<std::string>& CommandLabels()
{
    static const std::vector<std::string> labels = {"Overview",
                                                    "Starglass Mars Users Manual",
                                                    "Lumenweft Brochure",
                                                    "Lumenweft Technology Description",
                                                    "Check Your System Configuration",
                                                    "Report Your Experience",
                                                    "Go To Quillmark Web Site",
                                                    "Buy full-featured Starglass Mars",
                                                    "Exit"};
    return labels;
}
