#pragma once

#include <wx/gdicmn.h>

#include <string>

// Decodes a picture file a band of rows at a time, so that no full-size copy of it is needed beside the
// one its receiver keeps. JPEG pictures that fit are streamed from the decoder; a JPEG to be shrunk, and
// any other format the toolkit reads, pass through one decoded image first.
class PictureDecoder
{
public:
    // Receives the picture top to bottom.
    class Receiver
    {
    public:
        virtual ~Receiver() = default;
        // The size of the picture about to come; false when it cannot be kept.
        virtual bool Start(const wxSize& size) = 0;
        // count rows from row first on, 3 bytes (red, green, blue) a pixel, rows 3 * width bytes apart.
        virtual void Rows(int first, int count, const unsigned char* pixels) = 0;
    };

    // Decodes the picture at path, shrunk to fit within bounds with its proportions kept. False when it
    // does not decode; rows already received are then to be dropped.
    static bool Decode(const std::string& path, const wxSize& bounds, Receiver& receiver);

    // The size a picture of the given size is shown at within bounds.
    static wxSize FittedSize(const wxSize& picture, const wxSize& bounds);
};
