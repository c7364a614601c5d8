// Text is Latin-1 (written as escapes here). Lines end with CR LF, as text files of this kind traditionally do; the reader drops the
// trailing control characters. The first empty line ends a scroller, so the texts have none
// inside, and a final empty line marks the end explicitly.
#include "album_texts.h"

#include <initializer_list>

#include "app/album_texts.h"

namespace mediagen {

namespace {

std::string join(std::initializer_list<const char*> lines) {
    std::string text;
    for (const char* line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

}  // namespace

std::string greetings_text() {
    std::string text = join({
        "*** Tovrelanquistum ***",
        "a music disk",
        " ",
        "thank you for listening!",
        " ",
        "- the album -",
    });
    for (int k = 0; k < qnb::disk::kTrackCount; ++k) {
        text += std::to_string(k + 1) + ". " + qnb::disk::kAlbum[k].artist + " - " + qnb::disk::kAlbum[k].title +
                "\r\n";
    }
    text += join({
        " ",
        "- credits -",
        "music: composed and synthesized",
        "by our own little sequencer",
        "pictures: plasma, rings, bars",
        "and a fractal, pixel by pixel",
        "font: 5 x 8 dots, doubled",
        " ",
        "- greetings fly to -",
        "everyone who still reads scrollers",
        "the night owls of the demo parties",
        "all tracker musicians",
        "the pixel artists",
        "our mothers (hi mum!)",
        "and you",
        " ",
        "no bits were harmed",
        "in the making of this disk",
        " ",
        "bye, bye",
        "",
    });
    return text;
}

std::string second_scroller_text() {
    return join({
        "~ the secret scroller ~",
        " ",
        "you pressed F. well done!",
        "press F again to go back",
        " ",
        "fun facts about this disk:",
        "every note was computed",
        "every pixel was computed",
        "nothing was downloaded",
        " ",
        "did you try the W key?",
        "and holding TAB or SPACE?",
        " ",
        "Kelvane says: \xe7" "a va?",
        "Ostrilo says: gr\xfc\xdf dich!",
        "Pixelmoor says: \xa1hola!",
        "Vindabrook says: hej d\xe5!",
        "",
    });
}

}  // namespace mediagen
