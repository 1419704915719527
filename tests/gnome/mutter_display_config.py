'''GNOME's display configuration service as far as the screens' gamma goes, for dbusmock.

Two CRTCs that show a mode, 60 with curves of 256 entries and 61 with 1024, the primary
monitor on 61; GetResources, GetCrtcGamma and SetCrtcGamma check the configuration's serial
and the curves' length as the service does. The tests drive it through the interface
org.tavimora.Test: Top(crtc) tells the last entry of each curve, WriteIdentity(crtc) writes
the identity ramp as GNOME's own colour manager would, ChangeMonitors() makes a new serial
and sends MonitorsChanged, Differs(crtc) counts the values of its three curves that are not
the CRTC's own (the identity at its length), and Delay(ms) makes the service answer every
call of the display configuration that much later, as a busy desktop's does, doing what the
call asks only then; the parameter "delay" sets it from the start. The test interface always
answers at once.
'''
import dbus
from gi.repository import GLib

BUS_NAME = 'org.gnome.Mutter.DisplayConfig'
MAIN_OBJ = '/org/gnome/Mutter/DisplayConfig'
MAIN_IFACE = 'org.gnome.Mutter.DisplayConfig'
TEST_IFACE = 'org.tavimora.Test'
SYSTEM_BUS = False

SIZES = {60: 256, 61: 1024}
PRIMARY = 61


def identity(size):
    return [round(i * 65535 / (size - 1)) for i in range(size)]


def load(mock, parameters):
    mock.serial = 1
    mock.delay_ms = int(parameters.get('delay', 0))
    mock.curves = {crtc: [identity(size)] * 3 for crtc, size in SIZES.items()}


def check_serial(mock, serial):
    if serial != mock.serial:
        raise dbus.exceptions.DBusException('The requested configuration is based on stale information',
                                            name='org.freedesktop.DBus.Error.AccessDenied')


def check_crtc(mock, crtc):
    if crtc not in mock.curves:
        raise dbus.exceptions.DBusException('Invalid crtc id',
                                            name='org.freedesktop.DBus.Error.InvalidArgs')


def answer(mock, work, reply, error):
    '''Runs work and replies with what it returns, after the delay set.'''
    def run():
        try:
            result = work()
        except dbus.exceptions.DBusException as e:
            error(e)
        else:
            reply(*result) if isinstance(result, tuple) else reply()
        return False
    if mock.delay_ms:
        GLib.timeout_add(mock.delay_ms, run)
    else:
        run()


@dbus.service.method(MAIN_IFACE, in_signature='',
                     out_signature='ua(uxiiiiiuaua{sv})a(uxiausauaua{sv})a(uxuudu)ii',
                     async_callbacks=('reply', 'error'))
def GetResources(self, reply, error):
    answer(self, lambda: resources(self), reply, error)


def resources(self):
    crtcs = [(crtc, crtc, 1920 * i, 0, 1920, 1080, 0, 0, [0], dbus.Dictionary({}, signature='sv'))
             for i, crtc in enumerate(SIZES)]
    outputs = [(100 + i, 100 + i, crtc, [crtc], f'DP-{i}', [0], [],
                dbus.Dictionary({'primary': dbus.Boolean(crtc == PRIMARY)}, signature='sv'))
               for i, crtc in enumerate(SIZES)]
    modes = [(0, 0, 1920, 1080, 60.0, 0)]
    return (self.serial, crtcs, outputs, modes, 8192, 8192)


@dbus.service.method(MAIN_IFACE, in_signature='uu', out_signature='aqaqaq',
                     async_callbacks=('reply', 'error'))
def GetCrtcGamma(self, serial, crtc, reply, error):
    answer(self, lambda: crtc_gamma(self, serial, crtc), reply, error)


def crtc_gamma(self, serial, crtc):
    check_serial(self, serial)
    check_crtc(self, crtc)
    return tuple(dbus.Array(curve, signature='q') for curve in self.curves[crtc])


@dbus.service.method(MAIN_IFACE, in_signature='uuaqaqaq', out_signature='',
                     async_callbacks=('reply', 'error'))
def SetCrtcGamma(self, serial, crtc, red, green, blue, reply, error):
    answer(self, lambda: set_crtc_gamma(self, serial, crtc, red, green, blue), reply, error)


def set_crtc_gamma(self, serial, crtc, red, green, blue):
    check_serial(self, serial)
    check_crtc(self, crtc)
    if not len(red) == len(green) == len(blue) == SIZES[crtc]:
        raise dbus.exceptions.DBusException('Invalid gamma length',
                                            name='org.freedesktop.DBus.Error.InvalidArgs')
    self.curves[crtc] = [list(red), list(green), list(blue)]


@dbus.service.method(TEST_IFACE, in_signature='u', out_signature='s')
def Top(self, crtc):
    red, green, blue = self.curves[crtc]
    return f'red={red[-1]} green={green[-1]} blue={blue[-1]}'


@dbus.service.method(TEST_IFACE, in_signature='u', out_signature='')
def WriteIdentity(self, crtc):
    self.curves[crtc] = [identity(SIZES[crtc])] * 3


@dbus.service.method(TEST_IFACE, in_signature='u', out_signature='u')
def Differs(self, crtc):
    own = identity(SIZES[crtc])
    return sum(value != own[i] for curve in self.curves[crtc] for i, value in enumerate(curve))


@dbus.service.method(TEST_IFACE, in_signature='u', out_signature='')
def Delay(self, ms):
    self.delay_ms = int(ms)


@dbus.service.method(TEST_IFACE, in_signature='', out_signature='')
def ChangeMonitors(self):
    self.serial += 1
    self.EmitSignal(MAIN_IFACE, 'MonitorsChanged', '', [])
