// The catalogue of the readers' messages in German and the formatting of a message in both
// languages; see message_catalogue.h. The German texts follow the usage of chess problemists:
// Feld, Figur, Reihe, Linie, Stellung, Forderung, Steinzahl.
#include "position/message_catalogue.h"

#include <cstdio>
#include <cstring>

namespace {

// Each entry pairs an English printf template, which is also the lookup key, with its German form.
// The key must match the caller's format string byte for byte, blanks at the ends included, or the
// German message falls back to English. The German template must take the same arguments in the
// same order and of the same types, because its conversions are read from the same argument list
// from left to right. Entries without conversions, such as "a blank" or "circle", also serve as
// fragments that are put in for a %s of another message.
const MessageTranslation Catalogue[] = {
    // What a message says was found in the text.
    {"the end of the text", "das Textende"},
    {"a blank", "ein Leerzeichen"},
    {"a line break", "ein Zeilenumbruch"},
    {"a tab", "ein Tabulator"},

    // Position texts in general.
    {"the text has %zu bytes, expected at most %d",
     "der Text hat %zu Bytes, erwartet: höchstens %d"},
    {"the text is empty, expected a Fairy FEN or a piece list",
     "der Text ist leer, erwartet: eine Fairy-FEN oder eine Figurenliste"},
    {"the text is empty, expected a Fairy FEN", "der Text ist leer, erwartet: eine Fairy-FEN"},
    {"the text looks like %s, which is not read",
     "der Text sieht aus wie %s; das wird nicht gelesen"},
    {"HTML or XML", "HTML oder XML"},
    {"JSON or a FEN extension without its board", "JSON oder eine FEN-Erweiterung ohne ihr Brett"},
    {"the moves of a game without its position (a PGN game has its position in the tag "
     "[FEN \"...\"])",
     "die Züge einer Partie ohne ihre Stellung (eine PGN-Partie gibt ihre Stellung im Tag "
     "[FEN \"...\"] an)"},
    {"found %s at the end of the FEN tag, expected '\"]'",
     "%s am Ende des FEN-Tags gefunden, erwartet: '\"]'"},
    {"found %s, expected the position without the quotes around it",
     "%s gefunden, erwartet: die Stellung ohne die Anführungszeichen um sie herum"},
    {"byte 0x%02X is not UTF-8 text (the file must be UTF-8)",
     "das Byte 0x%02X ist kein UTF-8-Text (die Datei muss UTF-8 sein)"},

    // Fairy FEN.
    {"found '0', expected a run of 1 to 8 empty squares",
     "'0' gefunden, erwartet: 1 bis 8 leere Felder"},
    {"rotation *%c, expected *1, *2 or *3", "Drehung *%c, erwartet: *1, *2 oder *3"},
    {"found %s after '*', expected the quarter turns 1, 2 or 3",
     "%s nach '*' gefunden, erwartet: die Vierteldrehungen 1, 2 oder 3"},
    {"a character cannot be neutral or turned, expected a piece letter",
     "ein Zeichen kann nicht neutral oder gedreht sein, erwartet: ein Figurenbuchstabe"},
    {"'' begins a text of two characters, which does not fit on a square (one character is "
     "written 'c)",
     "'' beginnt einen Text aus zwei Zeichen, der nicht auf ein Feld passt (ein Zeichen wird 'c "
     "geschrieben)"},
    {"found %s after ', expected a character of code page 437",
     "%s nach ' gefunden, erwartet: ein Zeichen der Codepage 437"},
    {"the marker '%c' cannot be neutral or turned",
     "die Markierung '%c' kann nicht neutral oder gedreht sein"},
    {"the marker '%c' (%s) has no counterpart on this board, expected a piece, or a character "
     "written 'c",
     "die Markierung '%c' (%s) hat auf diesem Brett keine Entsprechung, erwartet: eine Figur oder "
     "ein Zeichen, 'c geschrieben"},
    {"found %s, expected the position without brackets around it",
     "%s gefunden, erwartet: die Stellung ohne Klammern um sie herum"},
    {"found %s, expected a piece in English letters (K Q R B N P or k q r b n p): the bishop is B, "
     "and D, S and T are markers here, not German pieces",
     "%s gefunden, erwartet: eine Figur in englischen Buchstaben (K Q R B N P oder k q r b n p): "
     "der Läufer ist B, und D, S und T sind hier Markierungen, keine deutschen Figuren"},
    {"found %s, expected a piece letter (K Q R B N P or k q r b n p)",
     "%s gefunden, erwartet: ein Figurenbuchstabe (K Q R B N P oder k q r b n p)"},
    {"found %s, expected a piece (K Q R B N P or k q r b n p), a digit 1 to 8 for empty squares, "
     "'c for a character, or '/'",
     "%s gefunden, erwartet: eine Figur (K Q R B N P oder k q r b n p), eine Ziffer 1 bis 8 für "
     "leere Felder, 'c für ein Zeichen oder '/'"},
    {"'S' on %s is read as the square marker, the character \u25A0; the German Forsyth writes "
     "the knight so: for knights give --format fen-s",
     "'S' auf %s wird als Feldmarkierung gelesen, das Zeichen \u25A0; die deutsche "
     "Forsyth-Notation "
     "schreibt so den Springer: für Springer --format fen-s angeben"},
    {"'S' on %s are read as the square marker, the character \u25A0; the German Forsyth writes "
     "the knight so: for knights give --format fen-s",
     "'S' auf %s werden als Feldmarkierung gelesen, das Zeichen \u25A0; die deutsche "
     "Forsyth-Notation schreibt so den Springer: für Springer --format fen-s "
     "angeben"},
    {"rank %d has %d squares, expected 8", "die %d. Reihe hat %d statt 8 Felder"},
    {"found %d ranks, expected 8", "%d Reihen gefunden, erwartet: 8"},
    {"found a ninth rank, expected 8 ranks", "eine neunte Reihe gefunden, erwartet: 8 Reihen"},
    {"found %s, expected a square (a1 to h8)", "%s gefunden, erwartet: ein Feld (a1 bis h8)"},
    {"found %s after '-', expected the far corner of the region",
     "%s nach '-' gefunden, erwartet: die gegenüberliegende Ecke des Bereichs"},
    {"square %c%c is given twice in chars=", "das Feld %c%c steht zweimal in chars="},
    {"square %c%c is not empty in the board field, expected chars= only for empty squares",
     "das Feld %c%c ist im Brettfeld nicht leer, erwartet: chars= nur für leere Felder"},
    {"found %s after the square, expected ':' and the character",
     "%s nach dem Feld gefunden, erwartet: ':' und das Zeichen"},
    {"found %s, expected the character as U+ and its hex code",
     "%s gefunden, erwartet: das Zeichen als U+ und sein Hex-Code"},
    {"U+%04X is not a character of code page 437", "U+%04X ist kein Zeichen der Codepage 437"},
    {"found %s in the extension, expected marks= or chars=",
     "%s in der Erweiterung gefunden, erwartet: marks= oder chars="},
    {"%s= is given twice in the extension", "%s= steht zweimal in der Erweiterung"},
    {"found %s in the extension, expected ',', ';' or '}'",
     "%s in der Erweiterung gefunden, erwartet: ',', ';' oder '}'"},
    {"found %s after the extension, expected the end of the text",
     "%s nach der Erweiterung gefunden, erwartet: das Textende"},
    {"found %s after the board, expected %s or the extension {...}",
     "%s nach dem Brett gefunden, erwartet: %s oder die Erweiterung {...}"},
    {"the side to move (w or b)", "die Partei am Zug (w oder b)"},
    {"the castling rights (- or letters of KQkq)",
     "die Rochaderechte (- oder Buchstaben aus KQkq)"},
    {"the en passant square (- or a square on rank 3 or 6)",
     "das En-passant-Feld (- oder ein Feld der 3. oder 6. Reihe)"},
    {"the halfmove clock", "der Halbzugzähler"},
    {"the move number", "die Zugnummer"},
    {"circle", "Kreis"},
    {"cross", "Kreuz"},
    {"square", "Quadrat"},
    {"triangle", "Dreieck"},
    {"dot", "Punkt"},
    {"arrow", "Pfeil"},

    // Piece lists and English lists.
    {"found %s, expected a colour (w, s or n)%s",
     "%s gefunden, erwartet: eine Farbe (w, s oder n)%s"},
    {": black is s", ": Schwarz ist s"},
    {": colours are written in lower case", ": Farben werden klein geschrieben"},
    {"found %s after the colour, expected a piece letter (K, D, T, L, S or B)%s",
     "%s nach der Farbe gefunden, erwartet: ein Figurenbuchstabe (K, D, T, L, S oder B)%s"},
    {": the imitator (C) has no symbol on this board",
     ": der Imitator (C) hat auf diesem Brett kein Symbol"},
    {": the equihopper (E) has no symbol on this board",
     ": der Equihopper (E) hat auf diesem Brett kein Symbol"},
    {": the turned equihopper (X) has no symbol on this board",
     ": der gedrehte Equihopper (X) hat auf diesem Brett kein Symbol"},
    {": the German letter of the queen is D", ": der deutsche Buchstabe der Dame ist D"},
    {": the German letter of the rook is T", ": der deutsche Buchstabe des Turms ist T"},
    {": the German letter of the knight is S", ": der deutsche Buchstabe des Springers ist S"},
    {": the German letter of the pawn is B", ": der deutsche Buchstabe des Bauern ist B"},
    {"found %s, expected a square (a1 to h8)%s", "%s gefunden, erwartet: ein Feld (a1 bis h8)%s"},
    {" or a rotation (R, U or L)", " oder eine Drehung (R, U oder L)"},
    {"square %c%c is given twice, first at column %d",
     "das Feld %c%c steht zweimal, zuerst in Spalte %d"},
    {"square %c%c is given twice, first at line %d, column %d",
     "das Feld %c%c steht zweimal, zuerst in Zeile %d, Spalte %d"},
    {"found %s after the piece count, expected the end of the text",
     "%s nach der Steinzahl gefunden, erwartet: das Textende"},
    {"found %s in the piece count, expected %s", "%s in der Steinzahl gefunden, erwartet: %s"},
    {"a number", "eine Zahl"},
    {"'+' or ')'", "'+' oder ')'"},
    {"the piece count says %s, but the list has %s",
     "die Steinzahl gibt %s an, die Liste hat aber %s"},
    {"found %s, expected a square, or a blank or ',' before the next entry",
     "%s gefunden, erwartet: ein Feld oder ein Leerzeichen oder ',' vor dem nächsten Eintrag"},
    {"found %s after ',', expected an entry such as wKe1",
     "%s nach ',' gefunden, erwartet: ein Eintrag wie wKe1"},
    {"found %s, expected a colour such as White: or Black:",
     "%s gefunden, erwartet: eine Farbe wie White: oder Black:"},
    {"found %s, expected a piece letter (%s) or a square",
     "%s gefunden, erwartet: ein Figurenbuchstabe (%s) oder ein Feld"},
    {"K, D, T, L, S or B", "K, D, T, L, S oder B"},
    {"K, Q, R, B, N or P", "K, Q, R, B, N oder P"},

    // LaTeX.
    {"'%c' is not closed, expected '%c'", "'%c' wird nicht geschlossen, erwartet: '%c'"},
    {"a second position, first at line %d, column %d: expected one diagram",
     "eine zweite Stellung (die erste in Zeile %d, Spalte %d), erwartet: ein Diagramm"},
    {"found %s, expected a piece (K Q R B N P, lower case black) and its square",
     "%s gefunden, erwartet: eine Figur (K Q R B N P, Schwarz klein) und ihr Feld"},
    {"found %s after the piece, expected its square",
     "%s nach der Figur gefunden, erwartet: ihr Feld"},
    {"found %s, expected ',' before the next piece",
     "%s gefunden, erwartet: ',' vor der nächsten Figur"},
    {"\\%s without its {...}", "\\%s ohne {...}"},
    {"found no position in the LaTeX text, expected \\pieces{...} or \\fen{...} (diagram.sty) or "
     "setpieces= or setfen= (chessboard.sty)",
     "keine Stellung im LaTeX-Text gefunden, erwartet: \\pieces{...} oder \\fen{...} "
     "(diagram.sty) oder setpieces= oder setfen= (chessboard.sty)"},

    // PGN.
    {"found %s in a PGN tag, expected its name and its value in quotes",
     "%s in einem PGN-Tag gefunden, erwartet: sein Name und sein Wert in Anführungszeichen"},
    {"the value of the tag [%s is not closed, expected '\"]'",
     "der Wert des Tags [%s wird nicht geschlossen, erwartet: '\"]'"},
    {"found %s at the end of the tag [%s, expected ']'",
     "%s am Ende des Tags [%s gefunden, erwartet: ']'"},
    {"a second game begins here, expected one game (a batch reads a PGN file of several games, "
     "one position per game)",
     "hier beginnt eine zweite Partie, erwartet: eine Partie (eine Stapelverarbeitung liest eine "
     "PGN-Datei mit mehreren Partien, eine Stellung je Partie)"},
    {"a second FEN tag, expected one", "ein zweites FEN-Tag, erwartet: eines"},
    {"the game has no FEN tag: it starts from the initial position, and its moves are not played "
     "here, expected [FEN \"...\"]",
     "die Partie hat kein FEN-Tag: sie beginnt in der Grundstellung, und ihre Züge werden hier "
     "nicht ausgeführt, erwartet: [FEN \"...\"]"},

    // Popeye.
    {"square %c%c is given twice", "das Feld %c%c steht zweimal"},
    {"found %s in the pieces, expected a piece and its squares (such as kh1 or rc3g4), a colour "
     "or a command",
     "%s bei den Figuren gefunden, erwartet: eine Figur und ihre Felder (wie kh1 oder rc3g4), eine "
     "Farbe oder ein Befehl"},
    {"the %s (%s) has no conventional symbol on this board; drawn are the orthodox pieces, the "
     "grasshopper (g, a queen upside down) and the nightrider (n, a knight upside down)",
     "die Figur %s (%s) hat auf diesem Brett kein übliches Symbol; gezeichnet werden die "
     "orthodoxen Figuren, der Grashüpfer (g, eine umgedrehte Dame) und der Nachtreiter (n, ein "
     "umgedrehter Springer)"},
    {"found the piece '%s', which is neither an orthodox piece (%s) nor a fairy piece with a "
     "conventional symbol (g grasshopper, n nightrider)",
     "die Figur '%s' gefunden, die weder eine orthodoxe Figur (%s) noch eine Märchenfigur mit "
     "üblichem Symbol ist (g Grashüpfer, n Nachtreiter)"},
    {"rank %d has more than 8 squares", "die %d. Reihe hat mehr als 8 Felder"},
    {"found %s in the forsyth board, expected a piece letter (%s) or a digit",
     "%s im Forsyth-Brett gefunden, erwartet: ein Figurenbuchstabe (%s) oder eine Ziffer"},
    {"the forsyth board has %d ranks, expected 8 whole ranks",
     "das Forsyth-Brett hat %d Reihen, erwartet: 8 ganze Reihen"},
    {"%s abbreviates more than one %s, expected a longer abbreviation",
     "%s ist mehrdeutig (%s), erwartet: eine längere Abkürzung"},
    {"Popeye command", "Popeye-Befehl"},
    {"colour", "Farbe"},
    {"found %s, expected a Popeye command (such as pieces, stipulation or endproblem)",
     "%s gefunden, erwartet: ein Popeye-Befehl (wie pieces, stipulation oder endproblem)"},
    {"a second beginproblem, expected one problem",
     "ein zweites beginproblem, erwartet: ein Problem"},
    {"the Popeye input has no pieces command before its end, expected the position (pieces white "
     "... black ...)",
     "die Popeye-Eingabe hat vor ihrem Ende keinen Befehl pieces, erwartet: die Stellung (pieces "
     "white ... black ...)"},
    {"found %s after endproblem, expected the end of the text",
     "%s nach endproblem gefunden, erwartet: das Textende"},
    {"nextproblem: the text holds more than one problem, expected one (a batch and diagram sheet "
     "read a file of several, one position each)",
     "nextproblem: der Text enthält mehr als ein Problem, erwartet: eines (eine "
     "Stapelverarbeitung und ein Diagrammblatt lesen eine Datei mit mehreren, je eine Stellung)"},
    {"found the end of the text after forsyth, expected a board",
     "das Textende nach forsyth gefunden, erwartet: ein Brett"},
    {"found a piece before its colour, expected white, black or neutral first",
     "eine Figur vor ihrer Farbe gefunden, erwartet: zuerst white, black oder neutral"},
    {"found %s in the pieces, expected a colour (white, black or neutral), a piece and its "
     "squares, or a command",
     "%s bei den Figuren gefunden, erwartet: eine Farbe (white, black oder neutral), eine Figur "
     "und ihre Felder oder ein Befehl"},
    {"the Popeye input has no pieces command, expected the position (pieces white ... black ...)",
     "die Popeye-Eingabe hat keinen Befehl pieces, erwartet: die Stellung (pieces white ... "
     "black ...)"},

    // Saved diagrams: PCX and PNG pictures and the data files.
    {"not a PCX or PNG picture: the file starts with neither the byte 10 nor the PNG signature",
     "kein PCX- oder PNG-Bild: die Datei beginnt weder mit dem Byte 10 noch mit der PNG-Signatur"},
    {"square %s (pixels %d..%d, lines %d..%d) matches none of the images of pieces.bit and "
     "characters of bigfont.fon, with or without outlines: the picture was not saved from a "
     "diagram with these data files",
     "das Feld %s (Pixel %d..%d, Zeilen %d..%d) passt zu keinem Bild aus pieces.bit und keinem "
     "Zeichen aus bigfont.fon, mit oder ohne Umrandung: das Bild wurde nicht mit diesen "
     "Datendateien aus einem Diagramm gespeichert"},
    {"the outlines do not bound marked regions: at square %s they do not fit with those of its "
     "neighbours",
     "die Umrandungen begrenzen keine markierten Bereiche: auf dem Feld %s passen sie nicht zu "
     "denen der Nachbarfelder"},
    {"the file is cut short: it ends in scan line %d of %d",
     "die Datei ist abgeschnitten: sie endet in Bildzeile %d von %d"},
    {"the file is cut short: it ends inside a run in scan line %d of %d",
     "die Datei ist abgeschnitten: sie endet mitten in einer Wiederholung in Bildzeile %d von %d"},
    {"a run of %d bytes at byte %zu reaches across the end of scan line %d (%d bytes left in it): "
     "the file is damaged or not a saved diagram",
     "eine Wiederholung von %d Bytes bei Byte %zu reicht über das Ende der Bildzeile %d hinaus (in "
     "ihr bleiben %d Bytes): die Datei ist beschädigt oder kein gespeichertes Diagramm"},
    {"%zu bytes follow the last scan line: the file is damaged or not a saved diagram",
     "auf die letzte Bildzeile folgen %zu Bytes: die Datei ist beschädigt oder kein gespeichertes "
     "Diagramm"},
    {"the PCX picture of 8 bits has no palette after its pixels (the byte 12 and 768 bytes of "
     "colours)",
     "das PCX-Bild mit 8 Bit hat nach seinen Pixeln keine Palette (das Byte 12 und 768 Bytes "
     "Farben)"},
    {"not a PCX picture: the file does not start with the byte 10",
     "kein PCX-Bild: die Datei beginnt nicht mit dem Byte 10"},
    {"the file is too short for a PCX picture: %zu bytes, the header alone has %d",
     "die Datei ist zu kurz für ein PCX-Bild: %zu Bytes, allein der Kopf hat %d"},
    {"not a PCX picture of a known version: version byte %d",
     "kein PCX-Bild einer bekannten Version: Versionsbyte %d"},
    {"the PCX picture is not run-length encoded (encoding byte %d)",
     "das PCX-Bild ist nicht lauflängenkodiert (Kodierungsbyte %d)"},
    {"the picture has %d bit%s per pixel in %d plane%s; a saved diagram has 1 bit in 1 plane (or "
     "8 bits in 1 or 3 planes, all pixels black or white)",
     "das Bild hat %d Bit%.0s je Pixel, Ebenen: %d%.0s; ein gespeichertes Diagramm hat 1 Bit in "
     "1 Ebene (oder 8 Bit in 1 oder 3 Ebenen, alle Pixel schwarz oder weiß)"},
    {"the PCX header gives no picture: x %d..%d, y %d..%d",
     "der PCX-Kopf ergibt kein Bild: x %d..%d, y %d..%d"},
    {"the PCX header gives %d bytes per scan line; %d pixels of %d bit%s take %d (lines padded by "
     "at most %d bytes are accepted)",
     "der PCX-Kopf gibt %d Bytes je Bildzeile an; %d Pixel mit %d Bit%.0s brauchen %d (Zeilen mit "
     "höchstens %d Bytes Auffüllung werden angenommen)"},
    {"pixel %d of line %d of the %s picture is not opaque (alpha %u): a saved diagram is black "
     "and white",
     "Pixel %d der Zeile %d des %s-Bildes ist nicht deckend (Alpha %u): ein gespeichertes "
     "Diagramm ist schwarz-weiß"},
    {"pixel %d of line %d of the %s picture is #%06X, neither pure black nor pure white: a saved "
     "diagram is black and white",
     "Pixel %d der Zeile %d des %s-Bildes ist #%06X, weder rein schwarz noch rein weiß: ein "
     "gespeichertes Diagramm ist schwarz-weiß"},
    {"the %s picture is %d x %d pixels, %d times a saved diagram, but its block of %d x %d pixels "
     "at pixels %d..%d, lines %d..%d is not of one colour (pixel %d of line %d differs)",
     "das %s-Bild hat %d x %d Pixel, %d-mal ein gespeichertes Diagramm, aber sein Block von %d x "
     "%d Pixeln bei Pixel %d..%d, Zeilen %d..%d ist nicht einfarbig (Pixel %d der Zeile %d "
     "weicht ab)"},
    {"the %s picture is %u x %u pixels; a saved diagram is 640 x 640, or enlarged by a whole "
     "factor up to %d (1280 x 1280, 1920 x 1920, ...)",
     "das %s-Bild hat %u x %u Pixel; ein gespeichertes Diagramm hat 640 x 640, oder um einen "
     "ganzzahligen Faktor bis %d vergrößert (1280 x 1280, 1920 x 1920, ...)"},
    {"the PNG picture cannot be decoded: %s", "das PNG-Bild kann nicht dekodiert werden: %s"},
    {"the PNG picture is interlaced and %d x %d pixels: an interlaced picture is read up to 64 "
     "MiB of colours (4096 x 4096 pixels of 8 bits; save it without interlacing)",
     "das PNG-Bild ist mit Zeilensprung gespeichert und hat %d x %d Pixel: ein Bild mit "
     "Zeilensprung wird bis zu 64 MiB Farben gelesen (4096 x 4096 Pixel mit 8 Bit; ohne "
     "Zeilensprung speichern)"},
    {"the PNG picture is too large for the memory left",
     "das PNG-Bild ist zu groß für den freien Speicher"},
    {"the PNG picture cannot be decoded: out of memory",
     "das PNG-Bild kann nicht dekodiert werden: kein Speicher mehr frei"},
    {"the file is a PNG picture, which this build does not read (it was built without libspng): "
     "open the diagram's PCX file",
     "die Datei ist ein PNG-Bild, und dieses Programm kann keine PNG-Bilder lesen: bitte die "
     "PCX-Datei des Diagramms öffnen"},
    {"pieces.bit cannot be read completely (it must hold 150 images of 80 x 80 pixels, 120,000 "
     "bytes)",
     "pieces.bit kann nicht vollständig gelesen werden (die Datei muss 150 Bilder von 80 x 80 "
     "Pixeln enthalten, 120.000 Bytes)"},
    {"the pieces of the earlier design cannot be composed",
     "die Figuren der früheren Gestaltung können nicht zusammengesetzt werden"},
    {"pieces.bit is missing: the reader needs the data files that made the picture in the "
     "current folder or among the installed data files",
     "pieces.bit fehlt: zum Lesen werden die Datendateien gebraucht, mit denen das Bild gemacht "
     "wurde, im aktuellen Ordner oder bei den installierten Datendateien"},
    {"bigfont.fon is missing: the reader needs the data files that made the picture in the "
     "current folder or among the installed data files",
     "bigfont.fon fehlt: zum Lesen werden die Datendateien gebraucht, mit denen das Bild gemacht "
     "wurde, im aktuellen Ordner oder bei den installierten Datendateien"},
    {"pieces.bit is too short: it must hold 150 images of 80 x 80 pixels (120,000 bytes)",
     "pieces.bit ist zu kurz: die Datei muss 150 Bilder von 80 x 80 Pixeln enthalten (120.000 "
     "Bytes)"},
    {"bigfont.fon is too short: it must hold 256 glyphs of 16 x 32 pixels (16,384 bytes)",
     "bigfont.fon ist zu kurz: die Datei muss 256 Zeichen von 16 x 32 Pixeln enthalten (16.384 "
     "Bytes)"},
    {"the data files pieces.bit and bigfont.fon cannot be read",
     "die Datendateien pieces.bit und bigfont.fon können nicht gelesen werden"},

    // What a diagram leaves out of a text.
    {"the moves ", "die Züge "},
    {"the piece attributes ", "die Figurenattribute "},
};

// Appends one formatted conversion to out, at most up to size - 1 bytes in all.
void Append(char* out, size_t size, size_t& used, const char* piece) {
  // The caller must keep used at or below size - 1, and size at 1 or more, since the subtraction
  // below is unsigned and would wrap to a huge room otherwise.
  const size_t length = std::strlen(piece);
  // One byte stays reserved for the terminator. With size 640 and used 600 the room is 39, so a
  // piece of 60 bytes is cut to 39 and used ends at 639, the last index, where the terminator
  // goes.
  const size_t room = size - 1 - used;
  const size_t n = length < room ? length : room;
  std::memcpy(out + used, piece, n);
  used += n;
  // The text is terminated after every piece, so out is a valid string whenever the loop in
  // FormatGerman stops. used counts the bytes before the terminator, and the next piece overwrites
  // that terminator.
  out[used] = '\0';
}

// Formats the German template: printf's own formatting for each conversion, taken one at a time
// so that string arguments can be put into German on the way.
void FormatGerman(char* out, size_t size, const char* format, va_list args) {
  // Example: the template for "rank %d has %d squares, expected 8" with the arguments 3 and 7 is
  // taken as "die ", then %d, then ". Reihe hat ", then %d, then " statt 8 Felder", which gives
  // "die 3. Reihe hat 7 statt 8 Felder".
  size_t used = 0;
  // An empty template never enters the loop, so the terminator has to be set here for out to hold
  // a string at all. This write needs a size of at least 1.
  out[0] = '\0';
  // Holds the result of a single conversion. A longer result, for instance from a long %s
  // argument, is cut to 511 bytes here even if out has more room; literal text does not pass
  // through this buffer.
  char piece[512];
  // Stops at the end of the template or once used reaches size - 1. Arguments not yet read at that
  // point are simply left, which does no harm because nothing reads this list afterwards. The step
  // that moves p is in the body, since a literal run and a conversion differ in length.
  for (const char* p = format; *p != '\0' && used + 1 < size;) {
    if (*p != '%') {
      // Everything up to the next '%' is copied in one go, or the whole rest of the template if
      // there is none.
      const char* end = std::strchr(p, '%');
      const size_t n = end ? size_t(end - p) : std::strlen(p);
      // Append measures its input with strlen, so the run needs a terminated copy of its own;
      // passing p directly would copy the remaining conversions as plain text.
      const std::string literal(p, n);
      Append(out, size, used, literal.c_str());
      p += n;
      continue;
    }
    // start stays on the '%' while p moves past it, so that the whole conversion, flags and width
    // included, can be cut out below.
    const char* start = p++;
    // Skips flags, width and precision. The test for the end of the template must come first:
    // strchr also finds the terminator of its own set, so without that test a '\0' would count as
    // a flag and p would run past the template. A '*' is not in the set, so widths and precisions
    // must be written as digits in the German templates.
    while (*p != '\0' && std::strchr("-+ #0123456789.", *p) != nullptr)
      ++p;
    // Notes whether the argument is read as a long or as an int. A 'z' or 'l' selects the long
    // forms, while 'h' is only skipped, since a short passed through "..." has already been
    // promoted to int.
    bool wide = false;
    while (*p == 'z' || *p == 'l' || *p == 'h') {
      wide = wide || *p == 'z' || *p == 'l';
      ++p;
    }
    // The template ended in the middle of a conversion. There is no conversion letter to act on,
    // so formatting stops with the text gathered so far.
    if (*p == '\0') break;
    const char conversion = *p++;
    // The conversion is rebuilt exactly as written, and snprintf then applies its flags, width and
    // precision. For "0x%02X" the "0x" was copied as literal text and this holds "%02X", which
    // turns the value 10 into "0A".
    const std::string conversionText(start, size_t(p - start));
    // The letter decides which type va_arg reads. That type has to agree with what the caller
    // passed, since a variadic argument carries no type of its own, and a wrong read would also
    // spoil the arguments after it.
    switch (conversion) {
    // Writes a single percent sign and takes no argument, so the next conversion still gets the
    // argument meant for it.
    case '%': std::snprintf(piece, sizeof piece, "%%"); break;
    case 'd':
    case 'i':
      // The type named in va_arg and the length modifier kept in conversionText have to go
      // together, because snprintf reads its argument by the modifier.
      if (wide)
        std::snprintf(piece, sizeof piece, conversionText.c_str(), va_arg(args, long));
      else
        std::snprintf(piece, sizeof piece, conversionText.c_str(), va_arg(args, int));
      break;
    case 'u':
    case 'x':
    case 'X':
      // The same choice as for the signed conversions, with unsigned types. The byte counts
      // written %zu in the catalogue come through here, while %u, %02X, %04X and %06X without a
      // modifier take the plain unsigned branch.
      if (wide)
        std::snprintf(piece, sizeof piece, conversionText.c_str(), va_arg(args, unsigned long));
      else
        std::snprintf(piece, sizeof piece, conversionText.c_str(), va_arg(args, unsigned));
      break;
    // A char passed through "..." arrives as an int, so int is the type to read here; naming char
    // in va_arg would be undefined behaviour.
    case 'c': std::snprintf(piece, sizeof piece, conversionText.c_str(), va_arg(args, int)); break;
    // String arguments are looked up in the catalogue themselves, so a German sentence gets German
    // parts. "found %s, expected a square (a1 to h8)" with "a blank" becomes "ein Leerzeichen
    // gefunden, erwartet: ein Feld (a1 bis h8)". An argument that is no entry, such as a file
    // format's name or a quoted piece of input, goes in unchanged.
    case 's':
      // The precision applies after the translation. Templates use %.0s to take an English plural
      // ending from the list without printing it: with 8, "s", 3, "s" the English reads "8 bits
      // per pixel in 3 planes" and the German "8 Bit je Pixel, Ebenen: 3". Leaving the %.0s out
      // would make the next %d read the pointer to the "s".
      std::snprintf(piece, sizeof piece, conversionText.c_str(),
                    GermanText(va_arg(args, const char*)));
      break;
    // A conversion letter not handled above adds nothing to the text and takes no argument. A new
    // kind of conversion in a template therefore needs its own case here first, or the conversions
    // after it would read the wrong arguments.
    default: piece[0] = '\0'; break;
    }
    // Every conversion ends here, the empty result of the default case included. If the text no
    // longer fits, it is cut and the loop condition ends the work on the next pass.
    Append(out, size, used, piece);
  }
}

} // namespace

// Gives a view of the table itself, not a copy. The table is constant and lives as long as the
// program, so the span and the strings in it can be kept without any question of ownership.
std::span<const MessageTranslation> MessageTranslations() {
  return Catalogue;
}

// Returns null when there is no translation, which lets a caller tell a missing entry from a
// translated one; GermanText hides that difference. The search is linear and the first match wins,
// so a second entry with the same English text would never be reached.
const char* GermanTemplate(const char* english) {
  // strcmp may not be given a null pointer, so null is answered before the search and counts as
  // having no translation.
  if (english == nullptr) return nullptr;
  for (const MessageTranslation& entry : Catalogue)
    if (std::strcmp(entry.English, english) == 0) return entry.German;
  return nullptr;
}

// Falls back to the English text, so a message without an entry still appears in full, with its
// numbers filled in, only not in German. The result is either a string of the catalogue or the
// very pointer passed in, so in the second case it is valid only as long as the caller's string. A
// null argument comes back as null.
const char* GermanText(const char* english) {
  const char* german = GermanTemplate(english);
  return german != nullptr ? german : english;
}

// Fills both languages from one format and one argument list. The result is false in every case,
// so a reader that returns bool can set its error and fail in one statement. The format is the
// English template and must be a valid printf format even where the catalogue has no entry for it.
bool SetErrorMessageV(PositionError& error, const char* format, va_list args) {
  va_list copy;
  // The list is walked twice, once for each language. vsnprintf leaves args in an indeterminate
  // state, so the copy has to be made before that call; formatting the German text from args
  // itself would be undefined.
  va_copy(copy, args);
  // Text beyond the size of the message is cut, and the result is still terminated. No string
  // argument may point into error.Message, because this call overwrites it and the German pass
  // reads the arguments again afterwards.
  std::vsnprintf(error.Message, sizeof error.Message, format, args);
  // The translation is looked up by the template, not by the finished English text, since only the
  // template is the same for every square, number or character it reports. sizeof gives the full
  // capacity here because it is applied to the member itself.
  FormatGerman(error.MessageGerman, sizeof error.MessageGerman, GermanText(format), copy);
  // Only the copy is closed here. args belongs to the caller that started it, and that caller has
  // to end it, as SetErrorMessage does.
  va_end(copy);
  return false;
}

// The form for direct use, with the arguments after the format. It only opens the list and hands
// it on, so both entry points cut, translate and fall back in the same way.
bool SetErrorMessage(PositionError& error, const char* format, ...) {
  va_list args;
  va_start(args, format);
  SetErrorMessageV(error, format, args);
  // After the call above the list may no longer be read, only ended. Each va_start needs its
  // va_end in the same function.
  va_end(args);
  return false;
}

// Works as SetErrorMessageV does, but adds to lists instead of overwriting a single message, so
// several warnings can be gathered in one set of notes. It returns nothing, since a warning does
// not make the reading fail.
void AddWarning(PositionNotes& notes, const char* format, ...) {
  // English text is cut at 511 bytes and German at 639. The German buffer is the larger one, which
  // leaves room for a translation that is longer than its original.
  char english[512], german[640];
  va_list args, copy;
  va_start(args, format);
  // As in SetErrorMessageV, the second list must be taken before the first is used up by the
  // English pass.
  va_copy(copy, args);
  std::vsnprintf(english, sizeof english, format, args);
  FormatGerman(german, sizeof german, GermanText(format), copy);
  va_end(copy);
  va_end(args);
  // Both lists grow together, one entry each per call, so that the same index gives the same
  // warning in both languages. Code that adds or removes a warning elsewhere has to do so in both
  // lists to keep them in step.
  notes.Warnings.push_back(english);
  notes.WarningsGerman.push_back(german);
}
