unit DirectivesBeforeInitialization;

interface

implementation

{$ifdef HAS_RESOURCES}
  {$ifdef WINDOWS}
    {$include winres.inc}
  {$else}
    {$include intres.inc}
  {$endif}

  initialization
    SetResourceManager(InternalResourceManager);
{$endif}

{$ifdef HAS_CLEANUP}
  {$ifdef WINDOWS}
    {$include wincleanup.inc}
  {$endif}

  finalization
    Cleanup;
{$endif}

end.
