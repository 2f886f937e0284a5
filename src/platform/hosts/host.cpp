/*
 * Stubs keep Host callable before a host is installed.
 */
#include "platform/hosts/host.h"

static void NoDisplay() {}
static void NoPoll() {}
static uint32_t NoTicks() {
  return 0;
}

// The entries not listed keep their header defaults.
HostTable Host = {NoDisplay, NoDisplay, NoPoll, NoTicks};
