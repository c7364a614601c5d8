// The music disk's track screen as a plain SDL_Renderer program, linked with nothing of this
// runtime, so that what a process showing that screen needs can be measured beside the disk:
// the track's picture over the window, the two veiled boxes, the three texts in the disk's font
// and track 1 playing, 60 frames per second, until it is ended (a signal, or closing the window).
//
//   sdl_renderer_track_screen <Media folder>
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <jpeglib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/album_texts.h"  // the texts the disk prints: the same, from the same place

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// A baseline or progressive JPEG as RGB rows, top row first; empty when it cannot be read.
std::vector<unsigned char> read_jpeg(const std::string& path, int* width, int* height) {
    std::vector<unsigned char> rgb;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return rgb;
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);  // a broken file ends the program: the media are ours
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    *width = int(info.output_width);
    *height = int(info.output_height);
    rgb.resize(size_t(*width) * size_t(*height) * 3);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = rgb.data() + size_t(info.output_scanline) * size_t(*width) * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    return rgb;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: sdl_renderer_track_screen <Media folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    int picture_width = 0, picture_height = 0;
    std::vector<unsigned char> picture = read_jpeg(folder + "/01.jpg", &picture_width, &picture_height);
    SDL_Surface* font = SDL_LoadBMP((folder + "/smalfont2.bmp").c_str());
    if (picture.empty() || font == nullptr) {
        std::fprintf(stderr, "no pictures in %s\n", folder.c_str());
        return 1;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) != 0) return 1;
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_Window* window = SDL_CreateWindow("SDL track screen", 0, 0, kWidth, kHeight, SDL_WINDOW_SHOWN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (renderer == nullptr) return 1;
    Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024);
    Mix_Music* music = Mix_LoadMUS((folder + "/01.mp3").c_str());
    if (music != nullptr) Mix_PlayMusic(music, 0);

    SDL_Texture* picture_texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STATIC,
                                                     picture_width, picture_height);
    SDL_UpdateTexture(picture_texture, nullptr, picture.data(), picture_width * 3);
    picture = std::vector<unsigned char>();  // the texture has the picture now
    // The disk's font key: R 255, G 0, B 128 is transparent.
    SDL_SetColorKey(font, SDL_TRUE, SDL_MapRGB(font->format, 255, 0, 128));
    const int cell_w = font->w / 16, cell_h = font->w < font->h ? font->h / 16 : font->h / 8;
    const int glyphs = font->w < font->h ? 256 : 128;
    SDL_Texture* font_texture = SDL_CreateTextureFromSurface(renderer, font);
    SDL_FreeSurface(font);
    SDL_SetTextureBlendMode(font_texture, SDL_BLENDMODE_ADD);
    SDL_SetTextureScaleMode(font_texture, SDL_ScaleModeNearest);
    auto print = [&](const std::string& text, int x, int y) {
        for (char ch : text) {
            const int g = (unsigned char)ch % glyphs;
            if (g == 0) break;
            const SDL_Rect from{(g % 16) * cell_w, (g / 16) * cell_h, cell_w, cell_h};
            const SDL_Rect to{x, y, cell_w, cell_h};
            SDL_RenderCopy(renderer, font_texture, &from, &to);
            x += cell_w;
        }
    };
    const std::string artist = std::string("Artist: ") + qnb::disk::kAlbum[0].artist;
    const std::string title = std::string("Title: ") + qnb::disk::kAlbum[0].title;

    Uint64 due = SDL_GetTicks64();
    for (bool running = true; running;) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, picture_texture, nullptr, nullptr);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, 10, 10, 10, 102);  // the disk's boxes at alpha 0.4
        const SDL_Rect boxes[2] = {{30, 5, 600, 60}, {700, 30, 60, 30}};
        SDL_RenderFillRects(renderer, boxes, 2);
        print(artist, 36, 6);
        print(title, 36, 30);
        print("#1", 704, 32);
        SDL_RenderPresent(renderer);
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (event.type == SDL_QUIT) running = false;
        due += 1000 / 60;
        const Uint64 now = SDL_GetTicks64();
        if (due > now) SDL_Delay(Uint32(due - now));
        else due = now;
    }
    if (music != nullptr) Mix_FreeMusic(music);
    Mix_CloseAudio();
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
