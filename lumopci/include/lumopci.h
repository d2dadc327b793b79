/* lumopci: the frame-grabber library's C interface.
 *
 * Boards are named by unit masks: bit n-1 selects board n. Buffers count
 * from 1. Every call returns a negative number on failure unless its comment
 * says otherwise. */
#ifndef LUMOPCI_H
#define LUMOPCI_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

#pragma GCC visibility push(default)

/* Error results shared by every call. */
#define PXERROR (-1)     /* generic failure */
#define PXERNOTOPEN (-2) /* library not open */
#define PXERBADUNIT (-3) /* unit mask names no open board */
#define PXERBADPARM (-4) /* argument out of range */
#define PXERNOFILE (-5)  /* file missing or unreadable */
#define PXERNOTIMPL (-6) /* call not available in this build */
#define PXERTIMEOUT (-7) /* device did not answer */
#define PXERNOMEM (-8)   /* memory exhausted */
#define PXERBUSY (-9)    /* a capture is running on the board */

/* Opens the boards. driverparms: "-DM mask" selects boards (all present
 * boards must exist), "-IM n" frame memory in MiB per board. formatfile: a
 * format file that must exist (may be empty or NULL). 0 = opened. */
int pxd_PIXCIopen(const char *driverparms, const char *formatname, const char *formatfile);
/* Closes the boards. 0 = closed, also when the library was not open. */
int pxd_PIXCIclose(void);

/* Serial line to the camera head. */
int pxd_serialConfigure(int unitmap, int rsvd0, double baud, int bits, int parity, int stopbits,
                        int rsvd1, int rsvd2, int rsvd3);
/* cnt 0: > 0 = room to send, 0 = busy. cnt > 0: bytes queued, < 0 error. */
int pxd_serialWrite(int unitmap, int rsvd, const char *buf, int cnt);
/* > 0 = bytes read, 0 = none waiting, < 0 error. */
int pxd_serialRead(int unitmap, int rsvd, char *buf, int cnt);

/* Capture window and frame memory. */
int pxd_setVideoSize(int width, int width2, int rsvd1, int height, int height2, int rsvd2,
                     int rsvd3);
/* Number of frame buffers at the current video size. */
int pxd_imageZdim(void);

/* Capture. */
int pxd_goSnap(int unitmap, int buffer);
int pxd_goUnLive(int unitmap);
/* Number of the last captured buffer. */
int pxd_capturedBuffer(int unitmap);
/* Non-zero while a capture runs. */
int pxd_goneLive(int unitmap, int rsvd);
/* Level of the general-purpose input. */
int pxd_getGPIn(int unitmap, int rsvd);
/* Continuous ring capture from startbuf to endbuf that ends endtrigdelay
 * frames after a change of the general-purpose input (endtrigsrc 2). */
int pxd_goLiveSeqTrig(int unitmap, int startbuf, int endbuf, int incbuf, int numbuf, int period,
                      /* 12 start-trigger fields, 0 here */ int s1, int s2, int s3, int s4, int s5,
                      int s6, int s7, int s8, int s9, int s10, int s11, int s12,
                      int endtrigsrc /* 2 = general-purpose input */, int endtrigedge /* 1 */,
                      int endtrigdelay /* frames captured after the trigger */, int r1, int r2,
                      int r3, int r4, int r5, int r6 /* 0 */);

/* Render target: B,G,R bytes, rows top-down. */
typedef struct pxd_dib {
    unsigned char *bits;
    int width;
    int height;
    int stride;
} pxd_dib;

/* Draws the area (ulx, uly)-(lrx, lry) of a buffer (-1 = to the edge)
 * stretched into the rectangle nX, nY, nWidth, nHeight of target. */
int pxd_renderStretchDIBits(int unitmap, int buffer, int ulx, int uly, int lrx, int lry,
                            int options, pxd_dib *target, int nX, int nY, int nWidth, int nHeight,
                            int winoptions);
/* Copies the pixels of the area (ulx, uly)-(lrx, lry) of one board's buffer
 * (right and bottom exclusive, -1 = to the edge) into membuf, row after
 * row, as the frame memory holds them: one byte a pixel, 8-bit Bayer for
 * colour heads and grey for monochrome ones. cnt: bytes membuf holds, at
 * least the area's. colorspace: "RAW" (as stored), the only one. The
 * number of bytes copied. Safe beside a running capture: a buffer the
 * capture writes meanwhile gives its newest frame. */
int pxd_readuchar(int unitmap, int framebuf, int ulx, int uly, int lrx, int lry,
                  unsigned char *membuf, size_t cnt, const char *colorspace);
int pxd_setImageDarkBalance(int unitmap, const unsigned int referenceRGB[3],
                            const unsigned int targetRGB[3], double gamma);
int pxd_setImageBrightBalance(int unitmap, const unsigned int referenceRGB[3],
                              const unsigned int targetRGB[3], double gamma);

/* Raw buffer files: buffers startbuf..endbuf of one board, stored from file
 * slot fileoffset on (a slot is one raw frame at the current video size).
 * A file that cannot be opened, or is too short for the buffers, gives
 * PXERNOFILE, one that cannot be written PXERROR; when the system refused
 * the file, errno then holds its reason (0 for a file merely too short). */
int pxd_saveRawBuffers(int unitmap, const char *pathname, int startbuf, int endbuf,
                       void *filehandle, long long fileoffset, unsigned int alignsector,
                       int options);
int pxd_loadRawBuffers(int unitmap, const char *pathname, int startbuf, int endbuf,
                       void *filehandle, long long fileoffset, unsigned int alignsector,
                       int options);

#pragma GCC visibility pop

#ifdef __cplusplus
}
#endif

#endif /* LUMOPCI_H */
