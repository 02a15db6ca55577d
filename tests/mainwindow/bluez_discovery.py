"""BlueZ's discovery on the adapter hci0 of a python-dbusmock bluez5 mock.

Run inside the mock (its Exec method), with the globals of dbusmock's
mockobject (`objects`, `dbus`, `loggedmethod`) at hand. BlueZ keeps one
discovery per client and adapter: a second StartDiscovery from a client whose
discovery runs, is starting or is stopping, is refused with
org.bluez.Error.InProgress, and the client's StopDiscovery ends it, whoever
asked for it. The adapter discovers while any client does.

Set on the adapter object:
- held_starts: a list to keep the answers of StartDiscovery in, unsent, until
  the test sends them; None answers at once.
- held_stops: the same for StopDiscovery; the client's discovery ends when
  the answer is sent, as BlueZ's ends when the radio has stopped.
- brings_back: while the adapter discovers, every module removed from it
  (the root's add_module and modules) comes back unpaired, as a radio finds
  the modules in its range.
"""
ADAPTER = 'org.bluez.Adapter1'
adapter = objects['/org/bluez/hci0']
adapter.discoverers = set()
adapter.held_starts = None
adapter.held_stops = None
adapter.brings_back = False


def find_removed(adapter):
    if not adapter.brings_back or not adapter.discoverers:
        return
    root = objects['/']
    for address, device_class in list(getattr(root, 'modules', {}).items()):
        if adapter.path + '/dev_' + address.replace(':', '_').upper() not in objects:
            root.add_module(address, device_class, False)


@dbus.service.method(ADAPTER, in_signature='', out_signature='', sender_keyword='sender',
                     async_callbacks=('reply', 'error'))
def StartDiscovery(adapter, sender, reply, error):
    if sender in adapter.discoverers:
        error(dbus.exceptions.DBusException('Operation already in progress', name='org.bluez.Error.InProgress'))
        return
    adapter.discoverers.add(sender)
    adapter.UpdateProperties(ADAPTER, {'Discovering': dbus.Boolean(True)})
    find_removed(adapter)
    if adapter.held_starts is None:
        reply()
    else:
        adapter.held_starts.append(reply)


@dbus.service.method(ADAPTER, in_signature='', out_signature='', sender_keyword='sender',
                     async_callbacks=('reply', 'error'))
def StopDiscovery(adapter, sender, reply, error):
    if sender not in adapter.discoverers:
        error(dbus.exceptions.DBusException('No discovery started', name='org.bluez.Error.Failed'))
        return

    def stopped():
        adapter.discoverers.discard(sender)
        adapter.UpdateProperties(ADAPTER, {'Discovering': dbus.Boolean(bool(adapter.discoverers))})
        reply()

    if adapter.held_stops is None:
        stopped()
    else:
        adapter.held_stops.append(stopped)


@dbus.service.method(ADAPTER, in_signature='o', out_signature='')
def RemoveDevice(adapter, path):
    remove_device(adapter, path)
    find_removed(adapter)


# The template's removal, as its code.
remove_device = adapter.methods[ADAPTER]['RemoveDevice'][2]
for method in (StartDiscovery, StopDiscovery, RemoveDevice):
    adapter.methods[ADAPTER][method.__name__] = (method._dbus_in_signature, '', '', loggedmethod(adapter, method))
