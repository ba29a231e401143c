#include "JpegFile.h"

#include <csetjmp>
#include <cstdio>
#include <memory>

#include <jpeglib.h>

namespace
{
// libjpeg ends the process on a decoding error unless the error handler jumps back out.
struct ErrorManager
{
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void OnError(j_common_ptr info)
{
    auto* manager = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, manager->message);
    std::longjmp(manager->jump, 1);
}

void OnMessage(j_common_ptr, int)
{
    // Warnings about recoverable damage are not worth a line on the terminal.
}

struct FileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};
} // namespace

bool JpegFile::Read(const std::string& path, std::string* error)
{
    m_width = m_height = 0;
    m_pixels.clear();
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file)
    {
        *error = "cannot open the file";
        return false;
    }
    jpeg_decompress_struct info;
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = OnError;
    errors.base.emit_message = OnMessage;
    // Everything the jump skips over is plain data, released below or by the destructors.
    std::vector<std::uint8_t> pixels;
    if (setjmp(errors.jump))
    {
        jpeg_destroy_decompress(&info);
        *error = errors.message;
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file.get());
    jpeg_read_header(&info, TRUE);
    if (info.image_width < 1 || info.image_height < 1 || info.image_width > MaxSide ||
        info.image_height > MaxSide)
    {
        jpeg_destroy_decompress(&info);
        *error = "the picture is too large";
        return false;
    }
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    const std::size_t stride = static_cast<std::size_t>(info.output_width) * 3;
    pixels.resize(stride * info.output_height);
    while (info.output_scanline < info.output_height)
    {
        JSAMPROW row = &pixels[stride * info.output_scanline];
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    m_width = static_cast<int>(info.output_width);
    m_height = static_cast<int>(info.output_height);
    jpeg_destroy_decompress(&info);
    m_pixels.swap(pixels);
    return true;
}
