// The functions the explainer page calls in the codec's WebAssembly. Each
// returns one JSON text (UTF-8) that stays valid until the next call of any
// of them; the page reads it at once.
#ifndef DLT645_WEB_PAGE_API_H
#define DLT645_WEB_PAGE_API_H

#ifdef __cplusplus
extern "C" {
#endif

// A frame as people paste it (the forms of `dlt645 decode`'s batch lines:
// blanks, commas, dashes, 0x, a timestamp and TX:/RX: in front): the first
// line that is not blank or a # comment is decoded, as `dlt645 decode --json`
// decodes it, and laid out, as `dlt645 explain` lays it out.
const char *dlt645_page_decode(const char *text);

// The read request of `dlt645 read ID --addr ADDRESS` (address empty: left
// out; confirm_block: --confirm-block): the frame or the reason it is refused.
const char *dlt645_page_read(const char *id, const char *address, int confirm_block);

// The catalogue's readable identifiers (a reply the codec decodes as an item
// or a block), with their names, for the page's list.
const char *dlt645_page_identifiers(void);

#ifdef __cplusplus
}
#endif

#endif  // DLT645_WEB_PAGE_API_H
