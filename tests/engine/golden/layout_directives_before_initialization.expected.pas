unit DirectivesBeforeInitialization;

interface

implementation

{$IFDEF HAS_RESOURCES}
  {$IFDEF WINDOWS}
    {$INCLUDE winres.inc}
  {$ELSE}
    {$INCLUDE intres.inc}
  {$ENDIF}

initialization
    SetResourceManager(InternalResourceManager);
{$ENDIF}

{$IFDEF HAS_CLEANUP}
  {$IFDEF WINDOWS}
    {$INCLUDE wincleanup.inc}
  {$ENDIF}

finalization
    Cleanup;
{$ENDIF}

end.
